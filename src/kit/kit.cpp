/*
 * Keeps character windows in memory and turns them into one screen frame for a console device.
 * Writing to a window changes its cell buffer and, if the window is shown, marks the screen dirty.
 * Flush then lets Compose paint the shown windows into frame_ and hands that to the device, so
 * many changes cost one Present. NextInputEvent calls Flush before it polls, so a program that
 * waits for input gets its changes on the screen without asking. Handles are positions in windows_
 * plus one, and stack_ holds the shown ones from bottom to top.
 */
#include "kit/kit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "platform/allocation_faults.h"
#include "platform/codepage437.h"
#include "platform/console/console_device.h"

namespace jov::kit {

namespace {
// Holds a slot number, not a colour. The colour is looked up in slots_ during composition, so a
// changed slot also recolours text written earlier.
struct Cell {
  uint8_t ch = 0;
  uint8_t slot = 0;
};
// A larger window is refused with kOutOfMemory before any allocation is tried. The limit is
// 4,194,304 cells.
constexpr size_t kMaxCells = size_t{1} << 22;
constexpr std::string_view kNotice = "Jovix needs a terminal of at least 80 columns and 25 rows: please make this one larger";

KitEvent MakeEvent(KitEvent::Kind kind, uint16_t key, uint16_t shift, int row, int column, uint8_t buttons) {
  KitEvent event;
  event.kind = kind;
  event.key = key;
  event.shift = shift;
  event.row = row;
  event.column = column;
  event.buttons = buttons;
  return event;
}
}  // namespace

// The buffer has rows by columns cells. The view is a rectangle of viewRows by viewColumns that
// starts at firstRow, firstColumn in the buffer and appears at screenRow, screenColumn. The cursor
// is kept in buffer coordinates, so scrolling the view does not change it.
struct Kit::Window {
  int rows = 0;
  int columns = 0;
  uint8_t slot = 0;
  std::unique_ptr<Cell[]> cells;
  int screenRow = 0;
  int screenColumn = 0;
  int viewRows = 0;
  int viewColumns = 0;
  int firstRow = 0;
  int firstColumn = 0;
  bool framed = false;
  uint8_t frameSlot = 0;
  FrameChars frameChars{};
  std::string title;
  uint8_t titleSlot = 0;
  TitlePlace titlePlace = TitlePlace::Centre;
  bool shadow = false;
  uint8_t shadowSlot = 0;
  bool cursorOn = false;
  int cursorRow = 0;
  // May equal columns, which is where the cursor stands after a write that fills the row.
  int cursorColumn = 0;
  std::array<std::pair<int, int>, kCursorStackDepth> cursorStack{};
  int cursorDepth = 0;
  bool shown = false;

  Cell& At(int r, int c) { return cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)]; }
  const Cell& At(int r, int c) const {
    return cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
  }
  bool Inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < columns; }
  // A blank cell holds character 0, not a space, in the window's own slot, just as in a newly
  // opened window.
  void Blank(int r, int c) { At(r, c) = Cell{0, slot}; }
};

Kit::Kit(console::ConsoleDevice& device, platform::Clock& clock)
    : device_(device), clock_(clock), frame_(std::make_unique<console::Frame>()) {
  // Valid slots start at 1, so SetSlot cannot change entry 0.
  slots_.fill(0x07);
}

Kit::~Kit() = default;

// Gives null for 0, for negative or too large handles and for closed windows. Each window is its
// own allocation, so the pointer stays good when windows_ grows, until that window is closed.
Kit::Window* Kit::Find(Handle h) {
  if (h < 1 || h > static_cast<int>(windows_.size())) return nullptr;
  return windows_[static_cast<size_t>(h - 1)].get();
}

const Kit::Window* Kit::Find(Handle h) const {
  if (h < 1 || h > static_cast<int>(windows_.size())) return nullptr;
  return windows_[static_cast<size_t>(h - 1)].get();
}

// A hidden window needs no new frame; ShowWindow marks the screen when it appears.
void Kit::Touch(const Window& w) {
  if (w.shown) dirty_ = true;
}

static bool ValidSlot(int slot) { return slot >= 1 && slot <= kSlotCount; }

// The new window is hidden, unselected and at the top left of the screen, with its cursor off and
// a view that covers the whole buffer.
Handle Kit::OpenWindow(int rows, int columns, int slot) {
  if (rows < 1 || columns < 1 || !ValidSlot(slot)) return kBadArgument;
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  if (count > kMaxCells) return kOutOfMemory;
  // The lowest free entry is taken, so the handle of a closed window can come back for a new one.
  // A caller must not keep a handle after CloseWindow.
  size_t index = 0;
  while (index < windows_.size() && windows_[index] != nullptr) ++index;
  if (index >= static_cast<size_t>(kMaxWindows)) return kTooManyWindows;
  // The window and its cells are two allocations, and each has its own fault check, so either can
  // be made to fail alone. The unique_ptr frees the window if a later step fails.
  if (platform::AllocationFails()) return kOutOfMemory;
  std::unique_ptr<Window> w(new (std::nothrow) Window);
  if (w == nullptr) return kOutOfMemory;
  if (platform::AllocationFails()) return kOutOfMemory;
  w->cells.reset(new (std::nothrow) Cell[count]);
  if (w->cells == nullptr) return kOutOfMemory;
  w->rows = rows;
  w->columns = columns;
  w->slot = static_cast<uint8_t>(slot);
  for (size_t i = 0; i < count; ++i) w->cells[i] = Cell{0, w->slot};
  w->viewRows = rows;
  w->viewColumns = columns;
  if (index == windows_.size()) {
    try {
      // The handle table grows in a block of its own.
      if (windows_.size() == windows_.capacity() && platform::AllocationFails()) throw std::bad_alloc();
      windows_.push_back(std::move(w));
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
  } else {
    windows_[index] = std::move(w);
  }
  return static_cast<Handle>(index + 1);
}

int Kit::CloseWindow(Handle h) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  // Takes the handle out of stack_ before the window goes. Compose dereferences every entry of the
  // stack without a null check, so a closed window left there would crash it.
  ShowWindow(h, false);
  if (selected_ == h) selected_ = 0;
  // An entry in the middle stays as a null so that the other handles keep their numbers, and nulls
  // at the end are dropped. With three windows, closing 2 leaves the table at three entries;
  // closing 3 then shrinks it to one.
  windows_[static_cast<size_t>(h - 1)].reset();
  while (!windows_.empty() && windows_.back() == nullptr) windows_.pop_back();
  return 0;
}

int Kit::ShowWindow(Handle h, bool on) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  // Removing the handle first keeps it in the stack at most once and makes showing an already
  // shown window bring it to the front.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), h), stack_.end());
  if (on) stack_.push_back(h);
  if (on || w->shown) dirty_ = true;
  w->shown = on;
  return 0;
}

bool Kit::IsShown(Handle h) const {
  const Window* w = Find(h);
  return w != nullptr && w->shown;
}

// Selection decides whose cursor Compose shows; it neither shows nor raises the window. Handle 0
// selects none, and the previous handle is returned so that the caller can restore it.
Handle Kit::SelectWindow(Handle h) {
  if (h != 0 && Find(h) == nullptr) return kBadHandle;
  const Handle previous = selected_;
  selected_ = h;
  dirty_ = true;
  return previous;
}

// Any position is accepted, since composition clips to the screen. It is the place of the view's
// first cell, and a frame lies one cell outside it: a framed window at 0, 0 loses its top and left
// edges.
int Kit::MoveWindow(Handle h, int screenRow, int screenColumn) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  w->screenRow = screenRow;
  w->screenColumn = screenColumn;
  Touch(*w);
  return 0;
}

// The view may reach beyond the buffer; ComposeWindow fills that part with blanks in the window's
// slot.
int Kit::SetViewport(Handle h, int rows, int columns, int firstRow, int firstColumn) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (rows < 1 || columns < 1 || firstRow < 0 || firstColumn < 0) return kBadArgument;
  w->viewRows = rows;
  w->viewColumns = columns;
  w->firstRow = firstRow;
  w->firstColumn = firstColumn;
  Touch(*w);
  return 0;
}

int Kit::SetFrame(Handle h, int slot, const FrameChars& chars) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (!ValidSlot(slot)) return kBadArgument;
  w->framed = true;
  w->frameSlot = static_cast<uint8_t>(slot);
  w->frameChars = chars;
  Touch(*w);
  return 0;
}

// The title is drawn as part of the frame, so it does not appear until SetFrame has been called.
int Kit::SetTitle(Handle h, int slot, std::string_view title, TitlePlace place) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (!ValidSlot(slot)) return kBadArgument;
  w->title.assign(title);
  w->titleSlot = static_cast<uint8_t>(slot);
  w->titlePlace = place;
  Touch(*w);
  return 0;
}

int Kit::SetShadow(Handle h, int slot) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (!ValidSlot(slot)) return kBadArgument;
  w->shadow = true;
  w->shadowSlot = static_cast<uint8_t>(slot);
  Touch(*w);
  return 0;
}

// The cursor appears only if the window is also shown and selected.
int Kit::CursorOn(Handle h, bool on) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  w->cursorOn = on;
  Touch(*w);
  return 0;
}

int Kit::Geometry(Handle h, WindowGeometry& out) const {
  const Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  // The values are matched by position, so their order has to follow the members of
  // WindowGeometry.
  out = WindowGeometry{w->screenRow, w->screenColumn, w->viewRows,  w->viewColumns,
                       w->firstRow,  w->firstColumn,  w->rows,      w->columns,
                       w->cursorRow, w->cursorColumn, w->framed,    w->shown};
  return 0;
}

int Kit::WriteText(Handle h, int row, int column, int slot, std::string_view text) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  // A column of -1 means writing on from the cursor, and the row passed in is then ignored.
  if (column == -1) {
    row = w->cursorRow;
    column = w->cursorColumn;
  }
  if (slot != -1 && !ValidSlot(slot)) return kBadArgument;
  // A column equal to columns is accepted because the cursor can stand there after a full row;
  // nothing is written, but the call succeeds.
  if (row < 0 || row >= w->rows || column < 0 || column > w->columns) return kBadArgument;
  const uint8_t s = slot == -1 ? w->slot : static_cast<uint8_t>(slot);
  int c = column;
  // Text is cut at the right edge and does not wrap. In 80 columns, "abcd" at column 78 writes two
  // characters and leaves the cursor at 80. A newline is stored like any other character.
  for (char ch : text) {
    if (c >= w->columns) break;
    w->At(row, c++) = Cell{static_cast<uint8_t>(ch), s};
  }
  w->cursorRow = row;
  w->cursorColumn = c;
  Touch(*w);
  return 0;
}

int Kit::WriteFormatted(Handle h, int row, int column, int slot, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return kBadArgument;
  // vsnprintf returns the full length even when it had to cut the text, so the length is limited
  // to the 255 characters the buffer holds.
  return WriteText(h, row, column, slot, std::string_view(text, std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)));
}

// Unlike WriteText, this leaves the cursor alone and refuses a column equal to columns.
int Kit::PutChar(Handle h, int row, int column, int slot, uint8_t ch) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (slot != -1 && !ValidSlot(slot)) return kBadArgument;
  if (!w->Inside(row, column)) return kBadArgument;
  w->At(row, column) = Cell{ch, slot == -1 ? w->slot : static_cast<uint8_t>(slot)};
  Touch(*w);
  return 0;
}

// Changes the slot of existing cells and keeps their characters. A length that runs past the row
// is cut at its end.
int Kit::PaintAttribute(Handle h, int row, int column, int slot, int length) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (slot != -1 && !ValidSlot(slot)) return kBadArgument;
  if (!w->Inside(row, column) || length < 0) return kBadArgument;
  const uint8_t s = slot == -1 ? w->slot : static_cast<uint8_t>(slot);
  for (int c = column; c < w->columns && c < column + length; ++c) w->At(row, c).slot = s;
  Touch(*w);
  return 0;
}

// Reads the buffer, not the screen, so it also works for a hidden or covered window. The attribute
// is what the slot holds now.
int Kit::ReadCell(Handle h, int row, int column, CellContent& out) const {
  const Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (!w->Inside(row, column)) return kBadArgument;
  const Cell& cell = w->At(row, column);
  out = CellContent{cell.ch, cell.slot, slots_[cell.slot]};
  return 0;
}

int Kit::ClearToEndOfLine(Handle h) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  for (int c = w->cursorColumn; c < w->columns; ++c) w->Blank(w->cursorRow, c);
  Touch(*w);
  return 0;
}

int Kit::ClearToEndOfWindow(Handle h) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  // Also marks the screen for the rows blanked below: composition waits for Flush, so marking
  // before the loop is enough.
  ClearToEndOfLine(h);
  for (int r = w->cursorRow + 1; r < w->rows; ++r) {
    for (int c = 0; c < w->columns; ++c) w->Blank(r, c);
  }
  return 0;
}

int Kit::ScrollUp(Handle h, int lines) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (lines < 0) return kBadArgument;
  // Scrolling by the height or more blanks the whole window.
  lines = std::min(lines, w->rows);
  // Rows are filled from the top down because each copies one further below that has not been
  // overwritten yet. The cursor does not move with the text.
  for (int r = 0; r < w->rows; ++r) {
    for (int c = 0; c < w->columns; ++c) {
      if (r + lines < w->rows) {
        w->At(r, c) = w->At(r + lines, c);
      } else {
        w->Blank(r, c);
      }
    }
  }
  Touch(*w);
  return 0;
}

int Kit::SetCursor(Handle h, int row, int column) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (row < 0 || row >= w->rows || column < 0 || column > w->columns) return kBadArgument;
  w->cursorRow = row;
  w->cursorColumn = column;
  // Only the selected window's cursor can be on the screen, so moving another one needs no new
  // frame.
  if (selected_ == h) dirty_ = true;
  return 0;
}

int Kit::PushCursor(Handle h) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (w->cursorDepth >= kCursorStackDepth) return kStackFull;
  w->cursorStack[static_cast<size_t>(w->cursorDepth++)] = {w->cursorRow, w->cursorColumn};
  return 0;
}

int Kit::PopCursor(Handle h) {
  Window* w = Find(h);
  if (w == nullptr) return kBadHandle;
  if (w->cursorDepth == 0) return kBadArgument;
  const auto [r, c] = w->cursorStack[static_cast<size_t>(--w->cursorDepth)];
  // Goes through SetCursor so that the restored position is marked for redrawing like any other
  // move.
  return SetCursor(h, r, c);
}

// Does not mark the screen. The new colour shows at the next composition, which RedrawScreen can
// bring about.
int Kit::SetSlot(int slot, uint8_t attr) {
  if (!ValidSlot(slot)) return kBadArgument;
  slots_[static_cast<size_t>(slot)] = attr;
  return 0;
}

uint8_t Kit::SlotAttr(int slot) const { return ValidSlot(slot) ? slots_[static_cast<size_t>(slot)] : 0; }

void Kit::RedrawScreen() { dirty_ = true; }

// Records the mode and the number of rows that Compose lays out; the terminal itself is not
// resized. If it has fewer rows than this, Compose shows the notice instead of the windows.
int Kit::SetVideoMode(int mode, int rows) {
  if (mode != kModeColour && mode != kModeMono && mode != kModeManyLines) return kBadArgument;
  if (rows < 1 || rows > 255) return kBadArgument;
  mode_ = mode;
  screenRows_ = rows;
  dirty_ = true;
  return 0;
}

int Kit::AdapterType() const { return device_.HasColour() ? kAdapterVga : kAdapterMono; }

bool Kit::MousePresent() const { return device_.MousePresent(); }

int Kit::TerminalRows() const { return device_.Rows(); }

void Kit::Bell() { device_.Bell(); }

void Kit::HandOverTerminal() { device_.Suspend(); }

void Kit::TakeBackTerminal() { device_.Resume(); }

int Kit::CopyToTerminalClipboard(const std::vector<std::string_view>& lines) {
  std::string utf8;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) utf8.push_back('\n');
    for (char ch : lines[i]) platform::AppendUtf8(utf8, platform::Cp437ToUnicode(static_cast<uint8_t>(ch)));
    // The limit counts UTF-8 bytes, not characters: a line-drawing character takes three. Testing
    // after each line stops an oversized copy early.
    if (utf8.size() > kClipboardLimit) return kBadArgument;
  }
  if (!device_.SetClipboard(utf8)) return kNoClipboard;
  dirty_ = true;  // the next Flush sends it
  return 0;
}

int Kit::CursorShape(int firstLine, int lastLine) {
  if (firstLine < 0 || lastLine < firstLine) return kBadArgument;
  // A tall cursor (the replace mode's) shows as a block, a short one as a line.
  blockCursor_ = lastLine - firstLine >= 2;
  dirty_ = true;
  return 0;
}

void Kit::SetPointerRowRange(int first, int last) {
  pointerFirstRow_ = first;
  // std::clamp needs a lower bound that is not above the upper one, so a reversed range is reduced
  // to the single row first.
  pointerLastRow_ = std::max(first, last);
}

void Kit::ErrorSignal() {
  if (errorSignal_) errorSignal_();
}

// Returns the first event that the mask lets through, or false when the device has nothing more to
// give.
bool Kit::NextInputEvent(KitEvent& event, int waitMs) {
  Flush();
  int wait = waitMs;
  while (auto item = device_.Poll(wait)) {
    // Only the first poll waits. After an item that is not reported, the rest of the queue is
    // drained without waiting, so false can come back before waitMs has passed.
    wait = 0;
    using Kind = console::InputItem::Kind;
    switch (item->kind) {
      case Kind::Key:
        if (!(mask_ & kReportKeys)) continue;
        event = MakeEvent(KitEvent::Kind::Key, item->key, static_cast<uint16_t>(item->shift | shift_), 0, 0, 0);
        return true;
      case Kind::ShiftChange:
        // Kept even when shift changes are not reported, because later events carry this state.
        shift_ = item->shift;
        if (!(mask_ & kReportShift)) continue;
        event = MakeEvent(KitEvent::Kind::ShiftChange, 0, shift_, 0, 0, 0);
        return true;
      case Kind::Mouse: {
        const int row = std::clamp(item->row, pointerFirstRow_, pointerLastRow_);
        // Compared after clamping, so vertical movement outside the allowed rows does not count as
        // a move.
        const bool moved = row != pointerRow_ || item->column != pointerColumn_;
        const bool pressed = item->buttons != buttons_;
        // Position and buttons are stored before the mask is tested; otherwise an unreported
        // change would be taken for a new one at the next mouse item.
        pointerRow_ = row;
        pointerColumn_ = item->column;
        buttons_ = item->buttons;
        if (!((pressed && (mask_ & kReportButtons)) || (moved && (mask_ & kReportMouseMove)))) continue;
        event = MakeEvent(KitEvent::Kind::Mouse, 0, static_cast<uint16_t>(item->shift | shift_), row, item->column,
                          buttons_);
        return true;
      }
      case Kind::Resize:
        // Reported whatever the mask says. The screen is marked here, and the frame for the new
        // size is composed at the next Flush.
        Invalidate();
        event = MakeEvent(KitEvent::Kind::Resize, 0, shift_, item->row, item->column, buttons_);
        return true;
      case Kind::Paste:
      case Kind::PasteTooLong:
        if (!(mask_ & kReportKeys)) continue;
        event = MakeEvent(item->kind == Kind::Paste ? KitEvent::Kind::Paste : KitEvent::Kind::PasteTooLong, 0,
                          shift_, 0, 0, buttons_);
        event.text = std::move(item->text);
        return true;
      case Kind::Wheel: {
        // Remembering the place here keeps a following mouse item at the same spot from counting
        // as a move.
        pointerRow_ = std::clamp(item->row, pointerFirstRow_, pointerLastRow_);
        pointerColumn_ = item->column;
        if (!(mask_ & kReportButtons)) continue;
        event = MakeEvent(KitEvent::Kind::Wheel, 0, static_cast<uint16_t>(item->shift | shift_), pointerRow_,
                          pointerColumn_, buttons_);
        event.wheel = item->wheel;
        return true;
      }
    }
  }
  return false;
}

void Kit::Invalidate() { dirty_ = true; }

void Kit::Flush() {
  // presented_ makes the first call send a frame even if nothing has been marked dirty.
  if (!dirty_ && presented_) return;
  Compose();
  device_.Present(*frame_);
  presented_ = true;
}

void Kit::Compose() {
  dirty_ = false;
  if (device_.Columns() < kScreenColumns || device_.Rows() < screenRows_) {
    ComposeNotice();
    return;
  }
  frame_->Resize(screenRows_, kScreenColumns);
  for (console::ScreenCell& c : frame_->cells) c = console::ScreenCell{' ', 0x07};
  frame_->cursorVisible = false;
  frame_->cursorStyle = blockCursor_ ? console::CursorStyle::Block : console::CursorStyle::Underline;
  // Painted from bottom to top, so a later window covers the earlier ones.
  for (Handle h : stack_) ComposeWindow(*Find(h));
  const Window* sel = Find(selected_);
  if (sel != nullptr && sel->shown && sel->cursorOn) {
    // Turns the buffer position into a place in the view and then on the screen. The cursor is
    // hidden when it falls outside either, for example at column 20 of a window whose view is 20
    // columns wide. Windows lying over it are not considered.
    const int r = sel->cursorRow - sel->firstRow;
    const int c = sel->cursorColumn - sel->firstColumn;
    const int sr = sel->screenRow + r;
    const int sc = sel->screenColumn + c;
    if (r >= 0 && r < sel->viewRows && c >= 0 && c < sel->viewColumns && sr >= 0 && sr < frame_->rows &&
        sc >= 0 && sc < frame_->columns) {
      frame_->cursorVisible = true;
      frame_->cursorRow = sr;
      frame_->cursorColumn = sc;
    }
  }
}

void Kit::ComposeWindow(const Window& w) {
  // Clips each cell to the frame, which is what allows windows to lie partly or wholly off the
  // screen.
  const auto put = [&](int r, int c, uint8_t ch, uint8_t slot) {
    if (r < 0 || r >= frame_->rows || c < 0 || c >= frame_->columns) return;
    frame_->At(r, c) = console::ScreenCell{ch, slots_[slot]};
  };
  int top = w.screenRow;
  int left = w.screenColumn;
  int bottom = w.screenRow + w.viewRows - 1;
  int right = w.screenColumn + w.viewColumns - 1;
  for (int r = 0; r < w.viewRows; ++r) {
    for (int c = 0; c < w.viewColumns; ++c) {
      const int br = w.firstRow + r;
      const int bc = w.firstColumn + c;
      if (w.Inside(br, bc)) {
        put(top + r, left + c, w.At(br, bc).ch, w.At(br, bc).slot);
      } else {
        put(top + r, left + c, 0, w.slot);
      }
    }
  }
  // Widens the box by one cell on each side. The shadow below uses the same four edges, so it
  // falls outside the frame when there is one.
  if (w.framed) {
    --top;
    --left;
    ++bottom;
    ++right;
    // Entry 0 is the horizontal line, 1 the vertical one, and 2 to 5 are the corners clockwise
    // from the top left.
    const auto& f = w.frameChars.ch;
    for (int c = left + 1; c < right; ++c) {
      put(top, c, f[0], w.frameSlot);
      put(bottom, c, f[0], w.frameSlot);
    }
    for (int r = top + 1; r < bottom; ++r) {
      put(r, left, f[1], w.frameSlot);
      put(r, right, f[1], w.frameSlot);
    }
    put(top, left, f[2], w.frameSlot);
    put(top, right, f[3], w.frameSlot);
    put(bottom, right, f[4], w.frameSlot);
    put(bottom, left, f[5], w.frameSlot);
    // Equals the width of the view. A 20-column view at column 10 has left 9 and right 30; a title
    // of 7 then starts at column 16 when centred, at 10 on the left and at 23 on the right.
    const int room = right - left - 1;
    if (!w.title.empty() && room > 0) {
      const int length = std::min(static_cast<int>(w.title.size()), room);
      int at = left + 1 + (room - length) / 2;
      if (w.titlePlace == TitlePlace::Left) at = left + 1;
      if (w.titlePlace == TitlePlace::Right) at = right - length;
      for (int i = 0; i < length; ++i) put(top, at + i, static_cast<uint8_t>(w.title[static_cast<size_t>(i)]), w.titleSlot);
    }
  }
  if (w.shadow) {
    // Two columns to the right and one row below; the characters show
    // through in the shadow's colour.
    const auto shade = [&](int r, int c) {
      if (r < 0 || r >= frame_->rows || c < 0 || c >= frame_->columns) return;
      // Changes just the attribute of what has been painted so far, so the shadow falls on lower
      // windows, and windows higher in the stack are drawn over it.
      frame_->At(r, c).attr = slots_[w.shadowSlot];
    };
    for (int r = top + 1; r <= bottom + 1; ++r) {
      shade(r, right + 1);
      shade(r, right + 2);
    }
    // Starts two columns in, to match the sideways offset, and stops at right because the loop
    // above has already shaded the corner.
    for (int c = left + 2; c <= right; ++c) shade(bottom + 1, c);
  }
}

void Kit::ComposeNotice() {
  // At least one row and one column, even if the device reports a size of zero.
  const int rows = std::max(device_.Rows(), 1);
  const int columns = std::max(device_.Columns(), 1);
  frame_->Resize(rows, columns);
  for (console::ScreenCell& c : frame_->cells) c = console::ScreenCell{' ', 0x07};
  frame_->cursorVisible = false;
  // Word-wrapped over as many rows as the terminal's width needs.
  std::vector<std::string> lines(1);
  std::string_view rest = kNotice;
  while (!rest.empty()) {
    const size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    // The 1 is for the space between words. At 20 columns the first three words take 13, and
    // "terminal" would make 22, so it starts a new line. A word wider than the terminal gets a
    // line to itself and is cut when drawn.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > static_cast<size_t>(columns)) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  // Centred from top to bottom; if there are more lines than rows, it starts at the top and the
  // last lines are dropped.
  const int first = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && first + static_cast<int>(i) < rows; ++i) {
    for (size_t c = 0; c < lines[i].size() && c < static_cast<size_t>(columns); ++c) {
      frame_->At(first + static_cast<int>(i), static_cast<int>(c)).ch = static_cast<uint8_t>(lines[i][c]);
    }
  }
}

}  // namespace jov::kit
