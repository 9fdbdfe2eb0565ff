#pragma once
// The text window kit: windows of code page 437 cells that carry a colour
// slot, with frames, titles and shadows, stacked on one screen of 80
// columns; 64 colour slots mapped to PC attribute bytes; a cursor stack per
// window; the input of keys (BIOS key codes with the shift flags), shift
// changes and mouse changes in text cells. The kit composes its shown
// windows into one frame and hands it to the console device when the
// program waits for input, or on Flush. The kit is the only door to the
// terminal: the layers above it see no console device.
//
// Operations return 0 or a negative kit code; OpenWindow returns a handle
// of 1 or more.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace jov::console {
class ConsoleDevice;
struct Frame;
}  // namespace jov::console

namespace jov::kit {

using Handle = int;

constexpr int kMaxWindows = 254;
constexpr int kSlotCount = 64;
constexpr int kScreenColumns = 80;
constexpr int kCursorStackDepth = 8;

// Kit codes.
constexpr int kBadHandle = -101;
constexpr int kBadArgument = -102;
constexpr int kOutOfMemory = -103;  // also the program's own out-of-memory code
constexpr int kTooManyWindows = -104;
constexpr int kStackFull = -105;
constexpr int kNoClipboard = -106;  // the terminal has no clipboard to offer

// The most text handed to the terminal's clipboard at once, in UTF-8
// bytes: terminals refuse longer sequences.
constexpr size_t kClipboardLimit = 100000;

// Frame characters: horizontal, vertical, the corners top-left, top-right,
// bottom-right, bottom-left, then the tees opening down, left, up, right,
// and the cross.
struct FrameChars {
  std::array<uint8_t, 11> ch{};
};
// The single-line frame of code page 437.
constexpr FrameChars kSingleFrame{{0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0, 0xC2, 0xB4, 0xC1, 0xC3, 0xC5}};

enum class TitlePlace : uint8_t { Left, Centre, Right };

struct WindowGeometry {
  int screenRow = 0;  // inner top-left of the viewport
  int screenColumn = 0;
  int viewRows = 0;
  int viewColumns = 0;
  int firstRow = 0;
  int firstColumn = 0;
  int bufferRows = 0;
  int bufferColumns = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool framed = false;
  bool shown = false;
};

struct CellContent {
  uint8_t ch = 0;
  uint8_t slot = 0;
  uint8_t attr = 0;
};

// Video modes.
constexpr int kModeColour = 3;
constexpr int kModeMono = 7;
constexpr int kModeManyLines = 0x40;  // the kit's 43/50-line mode

// Adapter types.
constexpr int kAdapterMono = 1;
constexpr int kAdapterCga = 2;
constexpr int kAdapterEga = 3;
constexpr int kAdapterVga = 4;

struct KitEvent {
  // A paste is text put into the terminal (never keys); PasteTooLong says
  // one came that was too long to take. The wheel turns by one step at the
  // pointer's cell.
  enum class Kind : uint8_t { None, Key, ShiftChange, Mouse, Resize, Paste, PasteTooLong, Wheel };
  Kind kind = Kind::None;
  uint16_t key = 0;
  uint16_t shift = 0;  // the shift flags at the time of the event
  int row = 0;         // mouse, wheel: text-cell row and column; resize: terminal size
  int column = 0;
  uint8_t buttons = 0;
  int wheel = 0;        // -1 up (away from the user), +1 down
  std::u32string text;  // a paste: what was pasted
};

// What the input reports (the rest only updates the kit's state). Pastes
// come with the keys, the wheel with the buttons.
constexpr unsigned kReportKeys = 1;
constexpr unsigned kReportShift = 2;
constexpr unsigned kReportMouseMove = 4;
constexpr unsigned kReportButtons = 8;
constexpr unsigned kReportAll = 15;

class Kit {
 public:
  Kit(console::ConsoleDevice& device, platform::Clock& clock);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  platform::Clock& Clock() { return clock_; }

  // --- the terminal
  // The terminal's height in rows.
  int TerminalRows() const;
  // One short sound.
  void Bell();
  // Hands the terminal to a child program in its normal mode, and takes it
  // back afterwards; everything is drawn again at the next Flush.
  void HandOverTerminal();
  void TakeBackTerminal();
  // Hands lines of code page 437 text (each character as its glyph, the
  // lines joined by line feeds) to the terminal's own clipboard with the
  // next Flush. kBadArgument when the text is too long (nothing is sent),
  // kNoClipboard when the terminal offers none.
  int CopyToTerminalClipboard(const std::vector<std::string_view>& lines);

  // --- windows
  // Opening a window can fail in a sound program (memory, the window
  // limit) and must be checked. The operations on
  // a window the caller holds fail only for a bad handle or position, a
  // fault of the caller: their codes are there for tests and for callers
  // that pass positions from outside.
  [[nodiscard]] Handle OpenWindow(int rows, int columns, int slot);
  int CloseWindow(Handle h);
  int ShowWindow(Handle h, bool on);
  // Gives the window the hardware cursor; returns the one selected before
  // (0 if none) or a kit code.
  Handle SelectWindow(Handle h);
  int MoveWindow(Handle h, int screenRow, int screenColumn);
  int SetViewport(Handle h, int rows, int columns, int firstRow, int firstColumn);
  int SetFrame(Handle h, int slot, const FrameChars& chars);
  int SetTitle(Handle h, int slot, std::string_view title, TitlePlace place);
  int SetShadow(Handle h, int slot);
  int CursorOn(Handle h, bool on);
  int Geometry(Handle h, WindowGeometry& out) const;
  bool IsShown(Handle h) const;

  // --- cells (row and column inside the window's buffer)
  // Column -1 writes at the cursor; slot -1 is the window's own. The
  // cursor moves past the text; text beyond the row's end is cut.
  int WriteText(Handle h, int row, int column, int slot, std::string_view text);
  int WriteFormatted(Handle h, int row, int column, int slot, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  int PutChar(Handle h, int row, int column, int slot, uint8_t ch);
  int PaintAttribute(Handle h, int row, int column, int slot, int length);
  int ReadCell(Handle h, int row, int column, CellContent& out) const;
  // Blanks (character 0 in the window's slot) from the cursor on.
  int ClearToEndOfLine(Handle h);
  int ClearToEndOfWindow(Handle h);
  int ScrollUp(Handle h, int lines);
  int SetCursor(Handle h, int row, int column);
  int PushCursor(Handle h);
  int PopCursor(Handle h);

  // --- colour slots (1 to 64)
  int SetSlot(int slot, uint8_t attr);
  uint8_t SlotAttr(int slot) const;
  // Repaints every shown window with the slots as they are now.
  void RedrawScreen();

  // --- screen
  int SetVideoMode(int mode, int rows);
  int VideoMode() const { return mode_; }
  int ScreenRows() const { return screenRows_; }
  int AdapterType() const;
  int CursorShape(int firstLine, int lastLine);

  // --- input
  void SetInputMask(unsigned mask) { mask_ = mask; }
  // The next input event, waiting at most `waitMs`; the screen is brought
  // up to date first. Returns false when nothing came.
  bool NextInputEvent(KitEvent& event, int waitMs);
  uint16_t ShiftFlags() const { return shift_; }
  uint8_t MouseButtons() const { return buttons_; }
  bool MousePresent() const;
  // Mouse rows outside this range are reported at its nearest edge.
  void SetPointerRowRange(int first, int last);
  int PointerRow() const { return pointerRow_; }
  int PointerColumn() const { return pointerColumn_; }

  // --- error signal (a refused key inside the form engine)
  void SetErrorSignal(std::function<void()> signal) { errorSignal_ = std::move(signal); }
  void ErrorSignal();

  // Composes the shown windows and shows the frame if anything changed.
  void Flush();
  // Forgets what the terminal shows, so the next Flush writes every cell.
  void Invalidate();

 private:
  struct Window;
  Window* Find(Handle h);
  const Window* Find(Handle h) const;
  void Compose();
  void ComposeWindow(const Window& w);
  void ComposeNotice();
  void Touch(const Window& w);

  console::ConsoleDevice& device_;
  platform::Clock& clock_;
  std::vector<std::unique_ptr<Window>> windows_;  // index = handle - 1
  std::vector<Handle> stack_;                     // shown windows, bottom first
  std::array<uint8_t, kSlotCount + 1> slots_{};
  Handle selected_ = 0;
  int mode_ = kModeColour;
  int screenRows_ = 25;
  bool blockCursor_ = false;
  unsigned mask_ = kReportAll;
  uint16_t shift_ = 0;
  uint8_t buttons_ = 0;
  int pointerRow_ = 0;
  int pointerColumn_ = 0;
  int pointerFirstRow_ = 0;
  int pointerLastRow_ = 1000;
  std::function<void()> errorSignal_;
  std::unique_ptr<console::Frame> frame_;  // the last frame composed
  bool dirty_ = true;
  bool presented_ = false;
};

}  // namespace jov::kit
