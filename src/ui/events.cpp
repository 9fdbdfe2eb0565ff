/*
 * Turns the kit's raw input into a queue of events addressed to windows. GetEvent drives it: each
 * call polls the kit for at most one event, translates it into queue entries and then takes out
 * the oldest entry meant for the calling window. Keys, shift changes and pastes are queued with
 * target 0 and belong to whichever window has the focus when they are read, while mouse events get
 * their window on arrival from an ordered list of screen regions, where the first match wins.
 * Entries for other windows stay queued until those windows ask.
 */
#include "ui/events.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace jov::ui {

using keys::kAlt;
using keys::kLeftButton;
using keys::kRightButton;
using keys::kShiftEither;

namespace {

// How long GetEvent waits for input when nothing is queued for the window:
// short against a clock tick, so timed messages and auto-repeat keep time.
constexpr int kWaitMs = 20;

// With Shift held, the keypad digits are the navigation keys.
constexpr int16_t kShiftedKeypad[10] = {
    ev::kShiftInsert, static_cast<int16_t>(keys::kEnd),  static_cast<int16_t>(keys::kDown),
    static_cast<int16_t>(keys::kPgDn), static_cast<int16_t>(keys::kLeft), '5',
    static_cast<int16_t>(keys::kRight), static_cast<int16_t>(keys::kHome),
    static_cast<int16_t>(keys::kUp), static_cast<int16_t>(keys::kPgUp)};

bool IsWheelCode(int code) { return code == ev::kWheelUp || code == ev::kWheelDown; }
// Relies on the codes from kLeftDown to kMouseLeave being one unbroken range; the wheel codes are
// tested separately.
bool IsMouseCode(int code) { return (code >= ev::kLeftDown && code <= ev::kMouseLeave) || IsWheelCode(code); }

}  // namespace

Input::Input(kit::Kit& kit, Tones& tones) : kit_(kit), tones_(tones) {}

void Input::InitInput(int rows) {
  rows_ = rows;
  kit_.SetInputMask(kit::kReportAll);
  // The starting shift and button states are what PollKit compares later events with; without them
  // a button or Alt already held would be reported as a change.
  shift_ = kit_.ShiftFlags();
  if (kit_.MousePresent()) {
    buttons_ = kit_.MouseButtons();
    kit_.SetPointerRowRange(0, rows - 1);
  }
}

void Input::SetRows(int rows) {
  rows_ = rows;
  kit_.SetPointerRowRange(0, rows - 1);
  for (Region& r : regions_) {
    // Only captures span the whole screen and have to follow its height; other regions keep their
    // place.
    if (r.id == kCaptureRegion) r.bottom = rows;
  }
}

// Returns the old focus so that a caller can put it back. Events already queued with target 0 go
// to the new window.
int Input::SetFocusWindow(int window) {
  const int previous = focus_;
  focus_ = window;
  return previous;
}

void Input::PostEvent(int window, int code, int param1, int param2, int param3, uint16_t shift) {
  if (queue_.size() >= kQueueLimit) {
    tones_.SignalTone(kShortSignal);  // no room: the event is lost
    return;
  }
  InputEvent e;
  e.target = static_cast<int16_t>(window);
  e.code = static_cast<int16_t>(code);
  e.param1 = static_cast<int16_t>(param1);
  e.param2 = static_cast<int16_t>(param2);
  e.param3 = static_cast<int16_t>(param3);
  e.shift = shift;
  queue_.push_back(std::move(e));
}

void Input::PostPaste(int code, std::u32string text, uint16_t shift) {
  const size_t before = queue_.size();
  PostEvent(0, code, 0, 0, 0, shift);
  // Only a grown queue shows that the event was accepted. With a full queue, back() would be some
  // other event, and the text would end up in it.
  if (queue_.size() > before) queue_.back().text = std::move(text);
}

void Input::PostCode(int code) { PostEvent(0, code, 0, 0, 0, shift_); }

void Input::PostKey(uint16_t key, uint16_t shift) {
  if (shift & kShiftEither) {
    if (key == keys::kIns) return PostEvent(0, ev::kShiftInsert, 0, 0, 0, shift);
    if (key == keys::kDel || key == '.') return PostEvent(0, ev::kShiftDelete, 0, 0, 0, shift);
    if (key >= '0' && key <= '9') {
      // The table is indexed by the digit, so '7' becomes Home. A negative entry is an event code
      // and is posted as such; any other replaces the key and is posted as a key below.
      const int16_t k = kShiftedKeypad[key - '0'];
      if (k < 0) return PostEvent(0, k, 0, 0, 0, shift);
      key = static_cast<uint16_t>(k);
    }
  }
  PostEvent(0, ev::kKey, static_cast<int16_t>(key), 0, 0, shift);
}

// Uses the same match as GetEvent, which asks here whether it may wait for input.
bool Input::HasEventFor(int window) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const InputEvent& e) {
    return e.target == window || (e.target == 0 && window == focus_);
  });
}

void Input::PollKit(int waitMs) {
  if (pollHook_) pollHook_();
  kit::KitEvent e;
  if (!kit_.NextInputEvent(e, waitMs)) return;
  switch (e.kind) {
    case kit::KitEvent::Kind::Key:
      PostKey(e.key, e.shift);
      break;
    case kit::KitEvent::Kind::ShiftChange: {
      const bool altNow = e.shift & kAlt;
      const bool altBefore = shift_ & kAlt;
      // Alt going down or up has its own code; if Alt is as before, some other shift key changed.
      // shift_ is updated only after the comparison.
      const int code = altNow == altBefore ? ev::kShiftChange : (altNow ? ev::kAltDown : ev::kAltUp);
      shift_ = e.shift;
      PostEvent(0, code, 0, 0, 0, e.shift);
      break;
    }
    case kit::KitEvent::Kind::Mouse: {
      // The exclusive or leaves just the buttons that differ from last time. One kit event can so
      // post a left and a right change, and with neither changed it counts as a movement.
      const uint8_t changed = static_cast<uint8_t>(e.buttons ^ buttons_);
      buttons_ = e.buttons;
      if (changed & kLeftButton) RouteMouse(e.buttons & kLeftButton ? ev::kLeftDown : ev::kLeftUp, e.row, e.column, e.shift);
      if (changed & kRightButton) RouteMouse(e.buttons & kRightButton ? ev::kRightDown : ev::kRightUp, e.row, e.column, e.shift);
      if (!(changed & (kLeftButton | kRightButton))) RouteMouse(ev::kMouseMove, e.row, e.column, e.shift);
      break;
    }
    case kit::KitEvent::Kind::Resize:
      // Handled at once and not queued, so the handler runs inside whichever GetEvent call did the
      // polling.
      if (resizeHandler_) resizeHandler_(e.row, e.column);
      break;
    case kit::KitEvent::Kind::Paste:
      PostPaste(ev::kPaste, std::move(e.text), e.shift);
      break;
    case kit::KitEvent::Kind::PasteTooLong:
      PostPaste(ev::kPasteTooLong, {}, e.shift);
      break;
    case kit::KitEvent::Kind::Wheel:
      RouteMouse(e.wheel < 0 ? ev::kWheelUp : ev::kWheelDown, e.row, e.column, e.shift);
      break;
    case kit::KitEvent::Kind::None:
      break;
  }
}

const Input::Region* Input::RegionAt(int row, int column) const {
  for (const Region& r : regions_) {
    if (row >= r.top && row <= r.bottom && column >= r.left && column <= r.right) return &r;
  }
  return nullptr;
}

const Input::Region* Input::FindRegion(int id) const {
  for (const Region& r : regions_) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// Finds the region under the pointer and makes the position relative to it: row 7, column 15 in a
// region at 5, 10 arrives as 2, 5. A capture gets plain screen positions and causes no enter or
// leave events.
void Input::RouteMouse(int code, int row, int column, uint16_t shift) {
  const Region* region = RegionAt(row, column);
  const int id = region != nullptr ? region->id : 0;
  int r = row;
  int c = column;
  if (id != kCaptureRegion) {
    if (id != currentRegion_) {
      // The leave is posted before the enter, so a reader sees them in that order. A region
      // removed in the meantime is not found and gets none.
      if (const Region* old = FindRegion(currentRegion_)) {
        PostEvent(old->window, ev::kMouseLeave, row - old->top, column - old->left, old->id, shift);
      }
      currentRegion_ = id;
      if (region != nullptr) {
        PostEvent(region->window, ev::kMouseEnter, row - region->top, column - region->left, id, shift);
      }
    }
    // A release away from where the button went down goes to the region
    // of the press, with the screen position negated.
    const int press = code == ev::kLeftUp ? leftPressRegion_ : (code == ev::kRightUp ? rightPressRegion_ : 0);
    const Region* pressRegion = press != 0 && press != id ? FindRegion(press) : nullptr;
    if (pressRegion != nullptr) {
      // A press in one region released over another at row 12, column 30 reaches the first as -12,
      // -30; the region under the pointer does not hear of the release.
      PostEvent(pressRegion->window, code, -row, -column, pressRegion->id, shift);
      return;
    }
    if (region != nullptr) {
      r = row - region->top;
      c = column - region->left;
    }
  }
  if (code == ev::kLeftDown) leftPressRegion_ = id;
  if (code == ev::kRightDown) rightPressRegion_ = id;
  if (region == nullptr) return;
  int target = region->window;
  // The wheel over a scroll bar scrolls what the bar scrolls.
  if (IsWheelCode(code) && target == kScrollBarWindow) {
    // Only the target changes; the position and region id still refer to the bar.
    if (const ScrollBar* bar = BarOfRegion(id)) target = bar->owner;
  }
  PostEvent(target, code, r, c, id, shift);
}

int Input::NextId(int& next, const std::function<bool(int)>& inUse) {
  // Ids wrap in a long session; one still alive is never given twice.
  for (int tries = 0; tries < 0x7FFF; ++tries) {
    const int id = next;
    // Ids run from 1 to 0x7FFF, which fits the 16-bit event fields and leaves 0 free to mean no
    // region.
    next = next >= 0x7FFF ? 1 : next + 1;
    if (!inUse(id)) return id;
  }
  return 0;  // every id is alive
}

// -1 for an edge takes that edge of the window's visible area: a window at screen row 3 with 10
// view rows gives bottom 12. Returns 0 when the window is unknown, the area is empty or no id is
// left.
int Input::AddMouseRegion(int window, int top, int left, int bottom, int right, bool background) {
  if (top == -1 || left == -1 || bottom == -1 || right == -1) {
    kit::WindowGeometry g;
    if (kit_.Geometry(window, g) < 0) return 0;
    if (top == -1) top = g.screenRow;
    if (left == -1) left = g.screenColumn;
    if (bottom == -1) bottom = g.screenRow + g.viewRows - 1;
    if (right == -1) right = g.screenColumn + g.viewColumns - 1;
  }
  if (top > bottom || left > right) return 0;
  const int id = NextId(nextRegionId_, [this](int candidate) { return FindRegion(candidate) != nullptr; });
  if (id == 0) return 0;
  // New regions go in front and so lie over older ones, even over a capture; a background region
  // goes behind all present ones.
  regions_.insert(background ? regions_.end() : regions_.begin(), Region{id, window, top, bottom, left, right});
  return id;
}

void Input::DropEvents(const std::function<bool(const InputEvent&)>& which) {
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), which), queue_.end());
}

void Input::DropEventsFor(int window) {
  // Events queued with target 0 stay, since they belong to the focus and not to this window.
  DropEvents([&](const InputEvent& e) { return e.target == window; });
}

void Input::RemoveMouseRegion(int id) {
  const auto it = std::find_if(regions_.begin(), regions_.end(), [&](const Region& r) { return r.id == id; });
  if (it == regions_.end()) return;
  regions_.erase(it);
  // Queued events must go with the region because its id can be given out again. The code is
  // checked too, as param3 need not be a region id in other events.
  DropEvents([&](const InputEvent& e) { return e.param3 == id && IsMouseCode(e.code); });
  if (currentRegion_ == id) currentRegion_ = 0;
  if (leftPressRegion_ == id) leftPressRegion_ = 0;
  if (rightPressRegion_ == id) rightPressRegion_ = 0;
}

int Input::CaptureMouse(int window) {
  // Put in front, so captures nest and the latest one gets the mouse.
  regions_.insert(regions_.begin(), Region{kCaptureRegion, window, 0, rows_, 0, kit::kScreenColumns});
  return 0;
}

void Input::ReleaseMouse() {
  // The newest capture goes: a scroll bar tracked inside a modal box
  // releases its own capture and leaves the box's.
  const auto it = std::find_if(regions_.begin(), regions_.end(),
                               [](const Region& r) { return r.id == kCaptureRegion; });
  if (it != regions_.end()) regions_.erase(it);
}

int Input::GetEvent(int window, InputEvent* event) {
  PollKit(HasEventFor(window) ? 0 : kWaitMs);
  if (window != kScrollBarWindow) TrackScrollBars();
  const auto it = std::find_if(queue_.begin(), queue_.end(), [&](const InputEvent& e) {
    // kPollOnly matches nothing: such a call polls and tracks the scroll bars but leaves the queue
    // as it is.
    return window != kPollOnly && (e.target == window || (e.target == 0 && window == focus_));
  });
  if (it == queue_.end()) {
    if (event != nullptr) {
      event->target = 0;
      event->code = ev::kNoEvent;
    }
    return ev::kNoEvent;
  }
  // Copied first, because erasing the entry makes the iterator invalid.
  const InputEvent found = *it;
  queue_.erase(it);
  if (event != nullptr) *event = found;
  // The cast undoes the 16-bit signed storage, so a key code above 0x7FFF comes back positive.
  // Page events are returned as their keys, while the caller's event keeps the original code.
  if (found.code == ev::kKey) return static_cast<uint16_t>(found.param1);
  if (found.code == ev::kPageUp) return keys::kPgUp;
  if (found.code == ev::kPageDown) return keys::kPgDn;
  return found.code;
}

}  // namespace jov::ui
