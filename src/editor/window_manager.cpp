/*
 * Manages the stack of edit windows, the row range each one occupies, and which one is active. A
 * frame window behind them carries titles and side lines, while each text window has its own kit
 * window, scroll bar and mouse region. SetUp must run first, as it makes the frame, the first
 * window and the application. Row changes set the layout flag of a place, and LayOutWindows then
 * works through the flagged windows and activates the active one again. The last methods serve the
 * editing functions, which know a window only by its EditWindow.
 */
#include "editor/window_manager.h"

#include <algorithm>

#include "editor/current_line.h"
#include "editor/selection.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "editor/window_title.h"
#include "ui/screen.h"

namespace jov::editor {

namespace {

constexpr uint8_t kVertical = 179;
constexpr int kTextColumn = 1;
constexpr int kTextColumns = 78;
constexpr int kBarColumn = 79;

// Lets a failing path report and return the code in one statement.
[[nodiscard]] ErrorCode Reported(Messages& messages, ErrorCode code) {
  messages.Report(code);
  return code;
}

}  // namespace

WindowManager::WindowManager(ui::UserInterface& ui, SettingsTable& settings)
    : ui_(ui), settings_(settings), state_(ui.kit, settings, ui.messages, ui.tones, *this) {}

// The position source goes first because it captures this object. Mouse regions and scroll bars
// are removed while the windows they belong to are still open, and the frame closes last.
WindowManager::~WindowManager() {
  ui_.status.SetPositionSource(nullptr);
  for (auto& w : windows_) RemoveScreenParts(*w);
  if (frameRegion_ != 0) ui_.input.RemoveMouseRegion(frameRegion_);
  windows_.clear();
  if (frame_ > 0) ui_.kit.CloseWindow(frame_);
}

// Worked out anew at each call from the screen height and ShowCharBar, so a change of either must
// be in place before the layout asks.
ScreenArea WindowManager::Area() const {
  return ScreenArea{ui_.kit.ScreenRows(), settings_.IsOn(SettingId::ShowCharBar)};
}

ErrorCode WindowManager::SetUp() {
  const ScreenArea area = Area();
  // Tall enough for any screen, so that a resize only moves its viewport.
  frame_ = ui_.kit.OpenWindow(ui::kMaximumRows, kit::kScreenColumns, ui::slot::kEditWinText);
  if (frame_ <= 0) return Reported(ui_.messages, msg::kInsufficientMemory);
  ui_.kit.SetViewport(frame_, area.rows, kit::kScreenColumns, 0, 0);
  ui_.kit.ShowWindow(frame_, true);
  for (int row = 2; row <= area.LastRow(); ++row) RestoreFrameRow(row);
  if (PlaceFrameRegion() != kOk) return msg::kInsufficientMemory;

  auto first = std::make_unique<ManagedWindow>();
  first->place.titleRow = static_cast<int16_t>(area.FirstTitleRow());
  first->place.bottomRow = static_cast<int16_t>(area.LastRow());
  // The flag makes the first LayOutWindows, reached through ResetForNewApplication, open the text
  // window.
  first->place.layout = true;
  active_ = first.get();
  windows_.push_back(std::move(first));
  // Looks up the active window at the time of the call, so it follows every switch. Rows and
  // columns are shown from 1: grid row 0, column 0 gives 1 and 1.
  ui_.status.SetPositionSource([this]() -> std::optional<ui::CursorPosition> {
    if (active_ == nullptr || active_->edit.grid.Window() == 0) return std::nullopt;
    const ViewState v = GetView(active_->edit);
    return ui::CursorPosition{v.cursorRow + 1, active_->edit.lineCount, v.cursorColumn + 1};
  });
  // Needs the first window to be in windows_ already, since the new application's first variable
  // is loaded into it.
  if (!ResetForNewApplication()) return msg::kInsufficientMemory;
  if (settings_.IsOn(SettingId::ShowImmedWin)) {
    ToggleImmediateWindow();
    // A fresh start types into the application, not the calculator.
    ActivateWindow(*windows_.front());
  }
  return kOk;
}

// Returns windows_.size() for a window not in the list, which is no valid index.
size_t WindowManager::IndexOf(const ManagedWindow& w) const {
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].get() == &w) return i;
  }
  return windows_.size();
}

ManagedWindow* WindowManager::FindKind(WindowKind kind) {
  for (auto& w : windows_) {
    if (w->edit.kind == kind) return w.get();
  }
  return nullptr;
}

// Title row and bottom row both belong to the window; a row outside all of them gives null.
ManagedWindow* WindowManager::WindowAtRow(int row) {
  for (auto& w : windows_) {
    if (row >= w->place.titleRow && row <= w->place.bottomRow) return w.get();
  }
  return nullptr;
}

ManagedWindow* WindowManager::Owner(const EditWindow& window) {
  for (auto& w : windows_) {
    if (&w->edit == &window) return w.get();
  }
  return nullptr;
}

// The pointers lead into separately allocated windows, so they survive growth of windows_. The
// list itself goes stale once a window is inserted or erased.
std::vector<WindowPlace*> WindowManager::Places() {
  std::vector<WindowPlace*> places;
  for (auto& w : windows_) places.push_back(&w->place);
  return places;
}

// --- windows

ManagedWindow* WindowManager::CreateWindowAfter(size_t index, WindowKind kind, int height) {
  // The lent fields for this kind start again at 0 in the existing windows before the new one
  // takes its rows.
  if (kind != WindowKind::Variable) {
    for (auto& w : windows_) (kind == WindowKind::Immediate ? w->place.lentToImmediate : w->place.lentToHelp) = 0;
  }
  auto created = std::make_unique<ManagedWindow>();
  created->edit.kind = kind;
  created->place.kind = kind;
  ManagedWindow* w = created.get();
  // Inserted before its height is set, because the height is settled over the list of all places.
  windows_.insert(windows_.begin() + static_cast<std::ptrdiff_t>(index + 1), std::move(created));
  const std::vector<WindowPlace*> places = Places();
  if (editor::SetWindowHeight(ui_.messages, places, index + 1, height, Area()) != kOk) {
    // Nothing has been opened for the window yet, so erasing it is enough; after a failed layout
    // CloseWindow has to undo more.
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index + 1));
    return nullptr;
  }
  if (LayOutWindows() != kOk) {
    CloseWindow(*w);
    return nullptr;
  }
  return w;
}

void WindowManager::CloseWindow(ManagedWindow& w) {
  // Noted now, as w is destroyed further down.
  const bool wasActive = &w == active_;
  ClearSelection();
  EditWindow& edit = w.edit;
  if (edit.kind == WindowKind::Variable && edit.variable != nullptr) {
    // A window with lines releases its variable; one without lines removes the variable from the
    // application, after clearing the variable's link back to the window.
    if (edit.lineCount > 0) {
      ReleaseVariable(state_, edit);
    } else {
      edit.variable->window = nullptr;
      application_->RemoveVariable(edit.variable);
      edit.variable = nullptr;
    }
  }
  // Waiting events are dropped while the handle still names this window.
  ui_.input.DropEventsFor(edit.grid.Window());
  RemoveScreenParts(w);
  edit.grid.Close();
  // The title's row becomes a plain frame row again; 0 means no title was drawn.
  if (w.drawnTitleRow > 0) RestoreFrameRow(w.drawnTitleRow);
  const size_t index = IndexOf(w);
  // The rows are given back while the window is still in the list, because the index refers to it.
  // The erase then destroys w, which must not be used after that.
  ReleaseRows(Places(), index, Area());
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
  if (wasActive) {
    // The first window takes over before LayOutWindows runs, since that activates active_.
    active_ = windows_.front().get();
    state_.active = &active_->edit;
  }
  (void)LayOutWindows();  // reports its own failure
}

ErrorCode WindowManager::SetWindowHeight(ManagedWindow& w, int height) {
  const ErrorCode status = editor::SetWindowHeight(ui_.messages, Places(), IndexOf(w), height, Area());
  if (status != kOk) return status;
  return LayOutWindows();
}

void WindowManager::ResizeWindow(ManagedWindow& w, int d) {
  if (editor::ResizeWindow(ui_.messages, Places(), IndexOf(w), d, Area()) == kOk) (void)LayOutWindows();  // reports its own failure
}

// Redraws only the title; the text window is not moved here.
bool WindowManager::MoveTitleTo(ManagedWindow& w, int row) {
  const size_t index = IndexOf(w);
  if (!MoveTitle(Places(), index, row)) return false;
  DrawTitle(w);
  return true;
}

ErrorCode WindowManager::AddScreenParts(ManagedWindow& w) {
  const kit::Handle h = w.edit.grid.Window();
  const int textRow = w.place.titleRow + 1;
  const int height = std::max(w.place.Height(), 1);
  // Windows too short for a bar have none; the frame's line shows there.
  w.scrollBar = ui_.input.CreateScrollBar(h, 0, textRow, kBarColumn, height, ui::slot::kWinTitleSelect);
  // New bars start hidden; the one of the active window is drawn when it is activated.
  if (w.scrollBar != 0) ui_.input.HideScrollBar(w.scrollBar);
  // Covers columns 1 to 78, leaving 0 to the frame line and 79 to the scroll bar.
  w.mouseRegion = ui_.input.AddMouseRegion(h, textRow, kTextColumn, w.place.bottomRow, kTextColumn + kTextColumns - 1);
  if (w.mouseRegion == 0) return Reported(ui_.messages, msg::kInsufficientMemory);
  if (w.edit.kind == WindowKind::Immediate) settings_.SetValue(SettingId::ImmedWinLines, static_cast<int16_t>(height));
  return kOk;
}

// Clears both handles, so a second call does nothing.
void WindowManager::RemoveScreenParts(ManagedWindow& w) {
  if (w.mouseRegion != 0) ui_.input.RemoveMouseRegion(w.mouseRegion);
  if (w.scrollBar != 0) ui_.input.DestroyScrollBar(w.scrollBar);
  w.mouseRegion = 0;
  w.scrollBar = 0;
}

ErrorCode WindowManager::OpenTextWindow(ManagedWindow& w) {
  const int saved = settings_.Value(SettingId::ImmedWinSaveLines);
  const int wanted = w.edit.kind == WindowKind::Immediate && saved > 0 ? saved : 0;
  // Never fewer rows than the screen has: on 25 rows, a saved count of 10 gives 25 and one of 100
  // gives 100. A count of 0 or less also falls back to the screen height.
  const int rows = std::max(wanted, ui_.kit.ScreenRows());
  if (w.edit.grid.Open(ui_.kit, w.edit.kind, rows, settings_.LineLength()) != kOk) {
    return msg::kInsufficientMemory;
  }
  // Room for a full line and one more, so that storing a line at entry need not allocate.
  w.edit.lineAtEntry.reserve(static_cast<size_t>(settings_.LineLength()) + 1);
  ui_.kit.CursorOn(w.edit.grid.Window(), true);
  return kOk;
}

// Keeps the old view origin while moving and resizing, then corrects it: a taller window might
// start too far down, and a shorter one might lose the cursor. The height is at least 1 even for a
// place with no text rows.
void WindowManager::PlaceTextWindow(ManagedWindow& w) {
  const kit::Handle h = w.edit.grid.Window();
  const ViewState view = GetView(w.edit);
  ui_.kit.MoveWindow(h, w.place.titleRow + 1, kTextColumn);
  ui_.kit.SetViewport(h, std::max(w.place.Height(), 1), kTextColumns, view.top, view.left);
  SetViewClamped(w.edit, view.top, view.left);
  ScrollToCursor(w.edit);
}

ErrorCode WindowManager::LayOutWindows() {
  ErrorCode status = kOk;
  for (auto& owned : windows_) {
    ManagedWindow& w = *owned;
    if (!w.place.layout) continue;
    // Cleared before the work, so a window that fails is not tried again by the next call; the
    // windows after it keep their flags.
    w.place.layout = false;
    RemoveScreenParts(w);
    if (w.edit.grid.Window() == 0) {
      // Every failure of the layout is reported here, once.
      status = OpenTextWindow(w);
      if (status != kOk) {
        status = Reported(ui_.messages, status);
        break;
      }
    } else {
      // Hidden while it moves and shown again at its new place.
      ui_.kit.ShowWindow(w.edit.grid.Window(), false);
    }
    PlaceTextWindow(w);
    ui_.kit.ShowWindow(w.edit.grid.Window(), true);
    status = AddScreenParts(w);
    if (status != kOk) break;
  }
  // Done after a failure too, so that the focus ends on a window that is open.
  if (active_ != nullptr) ActivateWindow(*active_);
  return status;
}

void WindowManager::FollowScreenRows() {
  const ScreenArea area = Area();
  ui_.kit.SetViewport(frame_, area.rows, kit::kScreenColumns, 0, 0);
  (void)PlaceFrameRegion();  // reports its own failure
  for (int row = 2; row <= area.LastRow(); ++row) RestoreFrameRow(row);
  FitToScreen(Places(), area);
  // The windows stay where they are in the kit's stack and the focus stays
  // where it is: a box open over them is still on top and still answers.
  for (auto& owned : windows_) {
    ManagedWindow& w = *owned;
    // The side lines were just redrawn, so the old title row needs no restoring. Keeping it would
    // make DrawTitle wipe a row that may now hold another window's title.
    w.drawnTitleRow = 0;
    if (!w.place.layout || w.edit.grid.Window() == 0) continue;
    w.place.layout = false;
    RemoveScreenParts(w);
    PlaceTextWindow(w);
    // A region that cannot be made was reported; the window shows all the same.
    if (AddScreenParts(w) != kOk) continue;
    // The bar was made anew and hidden, and no activation follows here to draw it.
    if (&w == active_ && w.scrollBar != 0) ui_.input.DrawScrollBar(w.scrollBar);
  }
  UpdateScrollBar();
  DrawAllTitles();
}

// Makes w active, or the first open window if w has no kit window. With none open, active_ and
// state_.active become null and a fatal error is reported. The selection is cleared first, even
// when w was active already.
void WindowManager::ActivateWindow(ManagedWindow& w) {
  ClearSelection();
  if (active_ != nullptr && active_ != &w && active_->scrollBar != 0) ui_.input.HideScrollBar(active_->scrollBar);
  active_ = &w;
  if (w.edit.grid.Window() == 0) {
    active_ = nullptr;
    for (auto& other : windows_) {
      if (other->edit.grid.Window() != 0) {
        active_ = other.get();
        break;
      }
    }
    if (active_ == nullptr) {
      state_.active = nullptr;
      ui_.messages.Report(ui_.messages.FormatMessageInt(msg::kFatalError, kNoWindowToActivate));
      return;
    }
  }
  // The editing functions see the active window through state_, so the two pointers must change
  // together.
  state_.active = &active_->edit;
  const kit::Handle h = active_->edit.grid.Window();
  if (active_->scrollBar != 0) ui_.input.DrawScrollBar(active_->scrollBar);
  UpdateScrollBar();
  ui_.input.SetFocusWindow(h);
  ui_.kit.SelectWindow(h);
  ui_.screen.SetTypingMode(settings_.Value(SettingId::InsertReplace));
  DrawAllTitles();
  ui_.status.SetStatusText(active_->edit.kind == WindowKind::Help ? kHelpStatusText : kEditStatusText,
                           ui::kStatusDefault);
}

// The typing keys read the setting itself; the screen is told separately so that it shows the same
// mode.
void WindowManager::ToggleTypingMode() {
  const int16_t mode = settings_.IsOn(SettingId::InsertReplace) ? 0 : 1;
  settings_.SetValue(SettingId::InsertReplace, mode);
  ui_.screen.SetTypingMode(mode);
}

ErrorCode WindowManager::PlaceFrameRegion() {
  const ScreenArea area = Area();
  // The old region is replaced because the area depends on the screen height and the character
  // bar.
  if (frameRegion_ != 0) ui_.input.RemoveMouseRegion(frameRegion_);
  frameRegion_ =
      ui_.input.AddMouseRegion(frame_, area.FirstTitleRow(), 0, area.LastRow(), kBarColumn, /*background=*/true);
  return frameRegion_ == 0 ? Reported(ui_.messages, msg::kInsufficientMemory) : kOk;
}

ErrorCode WindowManager::SetCharBarRow(bool on) {
  WindowPlace& first = windows_.front()->place;
  if (on && first.titleRow == 1) {
    // The topmost window with at least 2 text rows gives one up. With heights 1 and 5, the first
    // window moves down whole, and the second moves only its title and keeps 4 rows. Windows below
    // the giver stay put.
    size_t giver = 0;
    while (giver < windows_.size() && windows_[giver]->place.Height() < 2) ++giver;
    if (giver == windows_.size()) {
      settings_.SetValue(SettingId::ShowCharBar, 0);
      return Reported(ui_.messages, ui_.messages.FormatMessageInt(msg::kFatalError, kNoRoomForCharBar));
    }
    for (size_t i = 0; i <= giver; ++i) {
      WindowPlace& p = windows_[i]->place;
      ++p.titleRow;
      if (i < giver) ++p.bottomRow;
      p.layout = true;
    }
  } else if (!on && first.titleRow > 1) {
    // The freed row goes to the first window, whose bottom stays where it is.
    first.titleRow = 1;
    first.layout = true;
  }
  // Stored before the next two calls, because Area() reads it.
  settings_.SetValue(SettingId::ShowCharBar, on ? 1 : 0);
  if (const ErrorCode placed = PlaceFrameRegion(); placed != kOk) return placed;
  return LayOutWindows();
}

void WindowManager::UpdateScrollBar() {
  if (active_ == nullptr || active_->scrollBar == 0) return;
  const ViewState v = GetView(active_->edit);
  ui_.input.SetScrollBarPosition(active_->scrollBar, v.cursorRow, active_->edit.lineCount);
}

void WindowManager::RestoreFrameRow(int row) {
  ui_.kit.PutChar(frame_, row, 0, ui::slot::kWinFrame, kVertical);
  ui_.kit.PutChar(frame_, row, kBarColumn, ui::slot::kWinFrame, kVertical);
}

void WindowManager::DrawTitle(ManagedWindow& w) {
  const int row = w.place.titleRow;
  // A title that has moved leaves side lines behind in its old row.
  if (w.drawnTitleRow > 0 && w.drawnTitleRow != row) RestoreFrameRow(w.drawnTitleRow);
  const std::string title = TitleText(w.edit, application_ != nullptr ? application_->filePath : std::string());
  const TitleLine line = BuildTitleLine(title, IndexOf(w) == 0, &w == active_);
  for (int c = 0; c < kTitleColumns; ++c) {
    ui_.kit.PutChar(frame_, row, c, line.slots[static_cast<size_t>(c)], line.chars[static_cast<size_t>(c)]);
  }
  w.drawnTitleRow = static_cast<int16_t>(row);
}

void WindowManager::DrawAllTitles() {
  for (auto& w : windows_) DrawTitle(*w);
}

// --- EditorLinks

void WindowManager::ClearSelection() { SelectionClear(state_); }

void WindowManager::EnterLine(EditWindow& window, int16_t row) { editor::EnterLine(state_, window, row); }

int16_t WindowManager::MarkLineChanged(EditWindow& window) {
  return static_cast<int16_t>(editor::MarkLineChanged(state_, window));
}

ErrorCode WindowManager::CommitIfDirty(EditWindow& window, int16_t row, bool fromEnter) {
  const int result = editor::CommitIfDirty(state_, window, row, fromEnter);
  // A positive result is a count of added rows, not an error, and becomes kOk; callers of this
  // link do not learn the count.
  return result < 0 ? static_cast<ErrorCode>(result) : kOk;
}

void WindowManager::DrawTitle(EditWindow& window) {
  // An EditWindow that no managed window owns is ignored.
  if (ManagedWindow* w = Owner(window)) DrawTitle(*w);
}

void WindowManager::ShowCursorState(EditWindow& window) {
  // The status line and scroll bar describe the active window, so changes in another one are not
  // shown.
  if (active_ == nullptr || &active_->edit != &window) return;
  ui_.status.ShowCursorPosition(true);
  UpdateScrollBar();
}

}  // namespace jov::editor
