#pragma once
// The console device: where the composed screen goes and where keys and
// mouse changes come from. The terminal device and the headless device of
// the tests share this interface, so everything above it runs on either.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace jov::console {

// One screen cell: a code page 437 character and a PC attribute byte
// (background times 16 plus foreground).
struct ScreenCell {
  uint8_t ch = 0;
  uint8_t attr = 0x07;
  bool operator==(const ScreenCell&) const = default;
};

enum class CursorStyle : uint8_t { Underline, Block };

// A whole screen as the kit composed it.
struct Frame {
  int rows = 0;
  int columns = 0;
  std::vector<ScreenCell> cells;  // rows * columns, row by row
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  CursorStyle cursorStyle = CursorStyle::Underline;

  void Resize(int r, int c) {
    rows = r;
    columns = c;
    cells.assign(static_cast<size_t>(r) * static_cast<size_t>(c), ScreenCell{});
  }
  ScreenCell& At(int r, int c) { return cells[static_cast<size_t>(r * columns + c)]; }
  const ScreenCell& At(int r, int c) const { return cells[static_cast<size_t>(r * columns + c)]; }
};

// The shift flags and mouse buttons of the input items.
using keys::kAlt;
using keys::kCtrl;
using keys::kLeftButton;
using keys::kMiddleButton;
using keys::kRightButton;
using keys::kShiftEither;
using keys::kShiftLeft;
using keys::kShiftRight;

// One decoded input item.
struct InputItem {
  enum class Kind : uint8_t {
    Key,          // key = BIOS key code, shift = flags with it
    ShiftChange,  // shift = the new flags
    Mouse,        // row, column (0-based cells), buttons = all buttons held now
    Resize,       // the terminal changed size; rows and columns say to what
    Paste,        // text pasted into the terminal; text = what was pasted
    PasteTooLong, // a paste beyond the decoder's limit, dropped whole
    Wheel,        // row, column of the pointer; wheel = -1 up, +1 down
  };
  Kind kind = Kind::Key;
  uint16_t key = 0;
  uint16_t shift = 0;
  int row = 0;
  int column = 0;
  uint8_t buttons = 0;
  int wheel = 0;
  std::u32string text;

  static InputItem MakeKey(uint16_t k, uint16_t s = 0) { return Make(Kind::Key, k, s, 0, 0); }
  static InputItem MakeShift(uint16_t s) { return Make(Kind::ShiftChange, 0, s, 0, 0); }
  static InputItem MakeMouse(int r, int c, uint8_t b, uint16_t s = 0) {
    InputItem item = Make(Kind::Mouse, 0, s, r, c);
    item.buttons = b;
    return item;
  }
  static InputItem MakeResize(int r, int c) { return Make(Kind::Resize, 0, 0, r, c); }
  static InputItem MakePaste(std::u32string t) {
    InputItem item = Make(Kind::Paste, 0, 0, 0, 0);
    item.text = std::move(t);
    return item;
  }
  static InputItem MakePasteTooLong() { return Make(Kind::PasteTooLong, 0, 0, 0, 0); }
  static InputItem MakeWheel(int r, int c, int w, uint16_t s = 0) {
    InputItem item = Make(Kind::Wheel, 0, s, r, c);
    item.wheel = w;
    return item;
  }
  bool operator==(const InputItem&) const = default;

 private:
  static InputItem Make(Kind kind, uint16_t key, uint16_t shift, int row, int column) {
    InputItem item;
    item.kind = kind;
    item.key = key;
    item.shift = shift;
    item.row = row;
    item.column = column;
    return item;
  }
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Size of the terminal in cells.
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // True when the device shows colours (an adapter other than monochrome).
  virtual bool HasColour() const = 0;
  virtual bool MousePresent() const = 0;

  // Shows the frame; only cells that differ from the last frame shown are
  // written.
  virtual void Present(const Frame& frame) = 0;

  // The next input item, waiting at most `timeoutMs` (0: do not wait).
  virtual std::optional<InputItem> Poll(int timeoutMs) = 0;

  // One short sound.
  virtual void Bell() = 0;

  // Hands UTF-8 text to the terminal's own clipboard, sent with the next
  // Present; false when the device has no clipboard to offer.
  virtual bool SetClipboard(std::string_view utf8) = 0;

  // Hands the terminal to a child program in its normal mode, and takes it
  // back afterwards (everything is drawn again at the next Present).
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

}  // namespace jov::console
