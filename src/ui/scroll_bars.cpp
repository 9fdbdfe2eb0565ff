// Vertical scroll bars: arrows, track and thumb in one column, and the
// tracking of a press on them (auto-repeat on the arrows and the track,
// dragging of the thumb).

#include <algorithm>

#include "ui/events.h"

namespace jov::ui {

namespace {
constexpr uint8_t kUpArrow = 0x18;
constexpr uint8_t kDownArrow = 0x19;
constexpr uint8_t kTrack = 0xB0;
constexpr uint8_t kThumb = 0xDB;
constexpr uint32_t kFirstRepeat = 8;  // ticks before a held press repeats
constexpr uint32_t kNextRepeat = 2;   // ticks between repeats

// The signed difference keeps this right when the tick counter wraps: deadline 0xFFFFFFFE and now
// 2 differ by 4, so it has passed. The two must lie less than 2^31 ticks apart.
bool Passed(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }
}  // namespace

// The pointer leads into bars_, so it holds only until a bar is added or removed. Stored ids are
// never 0, so looking up 0, the mark for no tracked bar, gives null.
Input::ScrollBar* Input::FindBar(int id) {
  for (ScrollBar& b : bars_) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

const Input::ScrollBar* Input::FindBar(int id) const {
  for (const ScrollBar& b : bars_) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

Input::ScrollBar* Input::BarOfRegion(int regionId) {
  for (ScrollBar& b : bars_) {
    if (b.regionId == regionId) return &b;
  }
  return nullptr;
}

int Input::CreateScrollBar(int owner, int drawWindow, int row, int column, int length, int slot) {
  if (length < 4) return 0;
  ScrollBar bar{};
  bar.owner = owner;
  bar.length = length;
  // A bar of length 10 has its arrows on rows 0 and 9 and thumb positions 0 to 7 on rows 1 to 8.
  // The minimum length of 4 keeps maximum at 1 or more, and the thumb events divide by it.
  bar.maximum = length - 3;
  bar.slot = slot;
  int screenColumn = column;
  if (drawWindow == 0) {
    if (row < 0 || row + length > rows_) return 0;  // it would pass the last screen row
    const kit::Handle h = kit_.OpenWindow(length, 1, slot);
    if (h < 1) return 0;
    kit_.MoveWindow(h, row, column);
    bar.ownWindow = h;
    bar.drawWindow = h;
    bar.screenRow = row;
  } else {
    kit::WindowGeometry g;
    if (kit_.Geometry(drawWindow, g) < 0) return 0;
    bar.drawWindow = drawWindow;
    bar.row = row;
    bar.column = column;
    // row and column are given in the window's own coordinates, so its first row and column are
    // taken off to get the place on the screen.
    bar.screenRow = g.screenRow + row - g.firstRow;
    screenColumn = g.screenColumn + column - g.firstColumn;
  }
  // The region belongs to the scroll-bar layer and not to the owner, so presses pass through
  // TrackScrollBars, which tells the owner what they mean.
  bar.regionId = AddMouseRegion(kScrollBarWindow, bar.screenRow, screenColumn,
                                bar.screenRow + length - 1, screenColumn);
  if (bar.regionId == 0) {
    if (bar.ownWindow != 0) kit_.CloseWindow(bar.ownWindow);
    return 0;
  }
  bar.screenColumn = screenColumn;
  bar.id = NextId(nextBarId_, [this](int candidate) { return FindBar(candidate) != nullptr; });
  if (bar.id == 0) {
    // The region and the bar's own window are undone here, as no stored bar is left to remove them
    // later.
    RemoveMouseRegion(bar.regionId);
    if (bar.ownWindow != 0) kit_.CloseWindow(bar.ownWindow);
    return 0;
  }
  bars_.push_back(bar);
  return bar.id;
}

int Input::DrawScrollBar(int id) {
  ScrollBar* bar = FindBar(id);
  if (bar == nullptr) return kit::kBadArgument;
  for (int i = 0; i < bar->length; ++i) {
    uint8_t ch = kTrack;
    if (i == 0) ch = kUpArrow;
    if (i == bar->length - 1) ch = kDownArrow;
    // Later tests win, and position + 1 lies between 1 and length - 2, so the thumb covers track
    // but no arrow.
    if (i == bar->position + 1) ch = kThumb;
    kit_.PutChar(bar->drawWindow, bar->row + i, bar->column, bar->slot, ch);
  }
  if (bar->ownWindow != 0) kit_.ShowWindow(bar->ownWindow, true);
  return 0;
}

int Input::HideScrollBar(int id) {
  ScrollBar* bar = FindBar(id);
  if (bar == nullptr) return kit::kBadArgument;
  if (bar->ownWindow != 0) kit_.ShowWindow(bar->ownWindow, false);
  return 0;
}

void Input::DrawThumb(ScrollBar& bar, int position) {
  kit_.PushCursor(bar.drawWindow);
  // The old cell is found from bar.position, so that field is updated last.
  kit_.PutChar(bar.drawWindow, bar.row + 1 + bar.position, bar.column, bar.slot, kTrack);
  kit_.PutChar(bar.drawWindow, bar.row + 1 + position, bar.column, bar.slot, kThumb);
  kit_.PopCursor(bar.drawWindow);
  bar.position = position;
}

int Input::SetScrollBarPosition(int id, int value, int range) {
  ScrollBar* bar = FindBar(id);
  if (bar == nullptr) return kit::kBadArgument;
  long v = range == 0 ? 0 : static_cast<long>(value) * 256 / range;
  v = std::clamp(v, 0L, 256L);
  // The + 1 makes up for rounding down when a thumb event's value comes back: at maximum 7,
  // position 3 is sent as 109, and 110 * 7 / 256 gives 3 again, where 109 would give 2.
  const int position = static_cast<int>((v + 1) * bar->maximum / 256);
  if (position != bar->position) DrawThumb(*bar, position);
  return 0;
}

int Input::ScrollBarPosition(int id) const {
  const ScrollBar* bar = FindBar(id);
  return bar != nullptr ? bar->position : -1;
}

int Input::DestroyScrollBar(int id) {
  ScrollBar* bar = FindBar(id);
  if (bar == nullptr) return kit::kBadArgument;
  const int owner = bar->owner;
  DropEvents([&](const InputEvent& e) {
    // Drops the bar's waiting events, so its owner gets none with a dead id. The test needs the
    // codes from kLineUp to kThumbRelease to stay one unbroken run.
    return e.target == owner && e.param3 == id && e.code >= ev::kLineUp && e.code <= ev::kThumbRelease;
  });
  RemoveMouseRegion(bar->regionId);
  if (bar->ownWindow != 0) kit_.CloseWindow(bar->ownWindow);
  if (trackedBar_ == id) {
    trackedBar_ = 0;
    trackedPart_ = Part::None;
    // A bar destroyed during a press gives up the mouse here, as the later button release finds no
    // tracked bar.
    ReleaseMouse();
  }
  bars_.erase(std::remove_if(bars_.begin(), bars_.end(), [&](const ScrollBar& b) { return b.id == id; }),
              bars_.end());
  return 0;
}

bool Input::PointerOnPart(const ScrollBar& bar, Part part) const {
  if (kit_.PointerColumn() != bar.screenColumn) return false;
  // At maximum 7 and position 3, row 0 is the up arrow, 1 to 3 page up, 4 the thumb, 5 to 8 page
  // down and 9 the down arrow.
  const int r = kit_.PointerRow() - bar.screenRow;
  switch (part) {
    case Part::LineUp: return r == 0;
    case Part::LineDown: return r == bar.maximum + 2;
    case Part::PageUp: return r >= 1 && r <= bar.position;
    case Part::PageDown: return r >= bar.position + 2 && r <= bar.maximum + 1;
    default: return false;
  }
}

void Input::PostPart(const ScrollBar& bar, Part part) {
  int code = ev::kLineUp;
  if (part == Part::LineDown) code = ev::kLineDown;
  if (part == Part::PageUp) code = ev::kPageUp;
  if (part == Part::PageDown) code = ev::kPageDown;
  PostEvent(bar.owner, code, 0, 0, bar.id, shift_);
}

void Input::TrackScrollBars() {
  // Every event of the scroll-bar layer is taken at once, so the capture a
  // press starts is in place before the next mouse change is routed.
  for (;;) {
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [](const InputEvent& e) { return e.target == kScrollBarWindow; });
    if (it == queue_.end()) break;
    const InputEvent e = *it;
    queue_.erase(it);
    ScrollBar* tracked = FindBar(trackedBar_);
    if (e.code == ev::kLeftDown && tracked == nullptr) {
      if (ScrollBar* bar = BarOfRegion(e.param3)) {
        // A press gives its row within the bar, unlike the captured moves below.
        const int r = e.param1;
        (void)CaptureMouse(kScrollBarWindow);  // tracking works without it, only less well
        repeatDeadline_ = kit_.Clock().Ticks() + kFirstRepeat;
        trackedBar_ = bar->id;
        lastTrackRow_ = r;
        if (r == 0) {
          trackedPart_ = Part::LineUp;
        } else if (r > bar->maximum + 1) {
          trackedPart_ = Part::LineDown;
        } else if (r < bar->position + 1) {
          trackedPart_ = Part::PageUp;
        } else if (r > bar->position + 1) {
          trackedPart_ = Part::PageDown;
        } else {
          trackedPart_ = Part::Thumb;
        }
        // Arrows and track act at once; the thumb posts nothing until it is moved or let go.
        if (trackedPart_ != Part::Thumb) PostPart(*bar, trackedPart_);
      }
    } else if (e.code == ev::kMouseMove && tracked != nullptr) {
      const int r = e.param1 - tracked->screenRow;  // captured: screen coordinates
      if (r != lastTrackRow_) {
        lastTrackRow_ = r;
        if (trackedPart_ == Part::Thumb) {
          // Row 1 is position 0. Beyond either end the thumb stops at its limit while the drag
          // goes on.
          const int position = std::clamp(r - 1, 0, tracked->maximum);
          if (position != tracked->position) DrawThumb(*tracked, position);
          // The value runs from 0 at the top to 256 at the bottom, whatever the bar's length.
          PostEvent(tracked->owner, ev::kThumbMove, tracked->position * 256 / tracked->maximum, 0,
                    tracked->id, shift_);
        }
      }
    } else if (e.code == ev::kLeftUp && tracked != nullptr) {
      if (trackedPart_ == Part::Thumb) {
        PostEvent(tracked->owner, ev::kThumbRelease, tracked->position * 256 / tracked->maximum, 0,
                  tracked->id, shift_);
      }
      trackedBar_ = 0;
      trackedPart_ = Part::None;
      ReleaseMouse();
    }
  }
  RepeatScrollBar();
}

void Input::RepeatScrollBar() {
  const ScrollBar* bar = FindBar(trackedBar_);
  if (bar == nullptr || trackedPart_ == Part::Thumb || trackedPart_ == Part::None) return;
  const uint32_t now = kit_.Clock().Ticks();
  if (!Passed(now, repeatDeadline_)) return;
  // The page parts are measured from the current thumb, so paging stops once the thumb reaches the
  // pointer.
  if (PointerOnPart(*bar, trackedPart_)) PostPart(*bar, trackedPart_);
  // Counted from now, so a late call posts one event and not a burst. It also moves on while the
  // pointer is off the part, and the repeat resumes when the pointer returns.
  repeatDeadline_ = now + kNextRepeat;
}

}  // namespace jov::ui
