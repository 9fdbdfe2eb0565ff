#pragma once
// Everything from the keyboard and the mouse reaches the program through
// one event queue, addressed to the window that asks for it: keys and Alt
// changes to the focus window, mouse actions to the window of the mouse
// region under the pointer (or to the window that captured the mouse),
// scroll-bar actions to the bar's owner. Pasted text goes to the focus
// window as one event, the wheel to the window under the pointer.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "ui/tones.h"

namespace jov::ui {

struct InputEvent {
  int16_t target = 0;  // window; 0 not addressed; -1 the scroll-bar layer
  int16_t code = -1;   // kKeyEvent (key in param1) or an event code
  int16_t param1 = 0;  // key code, mouse row or scroll-bar value
  int16_t param2 = 0;  // mouse column
  int16_t param3 = 0;  // mouse region id or scroll-bar id
  uint16_t shift = 0;  // BIOS shift flags at the time of the event
  std::u32string text;  // kPaste: the text pasted into the terminal
};

namespace ev {
constexpr int16_t kKey = -16;
constexpr int16_t kNoEvent = -1;
constexpr int16_t kShiftChange = -14;
// Text pasted into the terminal, for the focus window: never keys. A
// paste too long to take comes as kPasteTooLong, without its text.
constexpr int16_t kPaste = -470;
constexpr int16_t kPasteTooLong = -471;
// The mouse wheel turned up or down, for the window under the pointer
// (the owner of a scroll bar under it): param1, param2 as for the buttons.
constexpr int16_t kWheelUp = -472;
constexpr int16_t kWheelDown = -473;
constexpr int16_t kShiftInsert = -479;
constexpr int16_t kShiftDelete = -480;
constexpr int16_t kThumbRelease = -491;
constexpr int16_t kThumbMove = -492;
constexpr int16_t kPageDown = -493;
constexpr int16_t kPageUp = -494;
constexpr int16_t kLineDown = -495;
constexpr int16_t kLineUp = -496;
constexpr int16_t kMouseLeave = -504;
constexpr int16_t kMouseEnter = -505;
constexpr int16_t kMouseMove = -506;
constexpr int16_t kRightUp = -507;
constexpr int16_t kRightDown = -508;
constexpr int16_t kLeftUp = -509;
constexpr int16_t kLeftDown = -510;
constexpr int16_t kAltUp = -511;
constexpr int16_t kAltDown = -512;
}  // namespace ev

constexpr int kScrollBarWindow = -1;  // target of the scroll-bar layer
constexpr int kPollOnly = -2;         // GetEvent window that matches nothing
constexpr int kCaptureRegion = -1;
constexpr size_t kQueueLimit = 1024;

class Input {
 public:
  Input(kit::Kit& kit, Tones& tones);

  void InitInput(int rows);
  // The terminal changed size: called with its new size from GetEvent.
  void SetResizeHandler(std::function<void(int rows, int columns)> handler) {
    resizeHandler_ = std::move(handler);
  }
  void SetRows(int rows);
  // Called before every look at the terminal, in whatever loop waits: the
  // program checks there whether its terminal went away.
  void SetPollHook(std::function<void()> hook) { pollHook_ = std::move(hook); }

  // The next event for `window`: the key code for a key, the event code
  // otherwise, -1 when there is none. Waits briefly for input when nothing
  // is queued for the window.
  int GetEvent(int window, InputEvent* event);
  void PostEvent(int window, int code, int param1, int param2, int param3, uint16_t shift);
  void PostCode(int code);
  // Drops what is still queued for a window that goes away (a closed box),
  // so nothing waits for a reader that no longer exists.
  void DropEventsFor(int window);
  int SetFocusWindow(int window);
  int FocusWindow() const { return focus_; }

  // --- mouse regions (screen coordinates, inclusive)
  // A new region lies above the others; a background region (the editor's
  // frame behind its windows) below all of them, whenever it is added.
  [[nodiscard]] int AddMouseRegion(int window, int top, int left, int bottom, int right, bool background = false);
  void RemoveMouseRegion(int id);
  [[nodiscard]] int CaptureMouse(int window);
  void ReleaseMouse();

  // --- scroll bars
  [[nodiscard]] int CreateScrollBar(int owner, int drawWindow, int row, int column, int length, int slot);
  int DrawScrollBar(int id);
  int HideScrollBar(int id);
  int SetScrollBarPosition(int id, int value, int range);
  int DestroyScrollBar(int id);
  int ScrollBarPosition(int id) const;

  size_t QueuedCount() const { return queue_.size(); }
  // True when an event waits for the window (keys count for the focus
  // window): a loop over several windows waits only when none has one.
  bool HasEventFor(int window) const;

 private:
  struct Region {
    int id;
    int window;
    int top, bottom, left, right;
  };
  struct ScrollBar {
    int id;
    int owner;
    kit::Handle ownWindow;  // 0 when drawn inside another window
    kit::Handle drawWindow;
    int row, column;        // inside the drawing window
    int screenRow;          // top cell on the screen
    int screenColumn;
    int length;
    int regionId;
    int maximum;            // thumb positions 0 to maximum
    int position;
    int slot;
  };
  enum class Part : uint8_t { None, LineUp, LineDown, PageUp, PageDown, Thumb };

  // The next id (1 to 32767, as events carry them) that `inUse` refuses.
  static int NextId(int& next, const std::function<bool(int)>& inUse);
  void PollKit(int waitMs);
  void PostKey(uint16_t key, uint16_t shift);
  void PostPaste(int code, std::u32string text, uint16_t shift);
  void RouteMouse(int code, int row, int column, uint16_t shift);
  const Region* RegionAt(int row, int column) const;
  const Region* FindRegion(int id) const;
  void DropEvents(const std::function<bool(const InputEvent&)>& which);
  void TrackScrollBars();
  void RepeatScrollBar();
  ScrollBar* FindBar(int id);
  const ScrollBar* FindBar(int id) const;
  ScrollBar* BarOfRegion(int regionId);
  void DrawThumb(ScrollBar& bar, int position);
  bool PointerOnPart(const ScrollBar& bar, Part part) const;
  void PostPart(const ScrollBar& bar, Part part);

  kit::Kit& kit_;
  Tones& tones_;
  std::function<void(int, int)> resizeHandler_;
  std::function<void()> pollHook_;
  std::deque<InputEvent> queue_;
  int rows_ = 25;
  int focus_ = 0;
  uint16_t shift_ = 0;
  uint8_t buttons_ = 0;
  std::vector<Region> regions_;  // newest first
  int nextRegionId_ = 1;
  int currentRegion_ = 0;
  int leftPressRegion_ = 0;
  int rightPressRegion_ = 0;

  std::vector<ScrollBar> bars_;
  int nextBarId_ = 1;
  int trackedBar_ = 0;
  Part trackedPart_ = Part::None;
  int lastTrackRow_ = 0;
  uint32_t repeatDeadline_ = 0;
};

}  // namespace jov::ui
