// The window commands of the editor: Next Window, split and unsplit, the
// Immediate window, and the window side of the application's life.
#include <algorithm>

#include "editor/current_line.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "editor/window_manager.h"

namespace jov::editor {

namespace {
constexpr int kMaxImmediateLines = 50;
}  // namespace

// Commits the row under the cursor of the active window. The result is dropped, so callers carry
// on even when the commit fails.
void WindowManager::CommitCurrentLine() {
  if (active_ == nullptr || active_->edit.grid.Window() == 0) return;
  editor::CommitIfDirty(state_, active_->edit, GetView(active_->edit).cursorRow, false);
}

void WindowManager::EnterActiveLine() {
  if (active_ == nullptr || active_->edit.grid.Window() == 0) return;
  editor::EnterLine(state_, active_->edit, GetView(active_->edit).cursorRow);
}

size_t WindowManager::VariableWindowCount() const {
  return static_cast<size_t>(std::count_if(windows_.begin(), windows_.end(), [](const auto& w) {
    return w->edit.kind == WindowKind::Variable;
  }));
}

// The old line must be committed before the switch and the new one entered after it, since both
// helpers work on whatever active_ points to. Focusing the active window does nothing, not even a
// commit.
void WindowManager::Focus(ManagedWindow& w) {
  if (&w == active_) return;
  CommitCurrentLine();
  ActivateWindow(w);
  EnterActiveLine();
}

void WindowManager::NextWindow() {
  CommitCurrentLine();
  // Wraps from the last window to the first; with one window its line is committed and entered
  // again.
  const size_t next = (IndexOf(*active_) + 1) % windows_.size();
  ActivateWindow(*windows_[next]);
  EnterActiveLine();
}

// Returns 0 on success and 1 when there are already two Variable windows, the active one is of
// another kind, or the new one cannot be made or loaded.
int WindowManager::SplitWindow() {
  CommitCurrentLine();
  if (VariableWindowCount() >= 2 || active_->edit.kind != WindowKind::Variable) return 1;
  const int height = std::max(active_->place.Height() / 2, 1);
  ManagedWindow* created = CreateWindowAfter(IndexOf(*active_), WindowKind::Variable, height);
  if (created == nullptr) return 1;
  // active_ is still the old window here, so UnsplitWindows closes the new one.
  if (LoadVariable(state_, created->edit, nullptr) != kOk) {
    UnsplitWindows();
    return 1;
  }
  ActivateWindow(*created);
  EnterActiveLine();
  split_ = VariableWindowCount() == 2;
  return 0;
}

void WindowManager::UnsplitWindows() {
  CommitCurrentLine();
  if (active_->edit.kind != WindowKind::Variable) {
    ui_.tones.SignalTone(ui::kErrorTone);
    return;
  }
  // Counts down because CloseWindow erases from windows_; the indexes still to visit stay valid.
  for (size_t i = windows_.size(); i-- > 0;) {
    ManagedWindow& w = *windows_[i];
    if (&w != active_ && w.edit.kind == WindowKind::Variable) CloseWindow(w);
  }
  split_ = false;
}

void WindowManager::ToggleSplit() {
  // Splitting and unsplitting both refuse to start from another kind of window, so the first
  // window gets the focus.
  if (active_->edit.kind != WindowKind::Variable) Focus(*windows_.front());
  if (!split_) {
    if (SplitWindow() != 0) ui_.tones.SignalTone(ui::kErrorTone);
  } else {
    UnsplitWindows();
  }
}

void WindowManager::ToggleImmediateWindow() {
  CommitCurrentLine();
  // Cleared at the start and set to 1 only at the very end, so a window that could not be created
  // leaves the setting off.
  settings_.SetValue(SettingId::ShowImmedWin, 0);
  if (FindKind(WindowKind::Immediate) != nullptr) {
    while (ManagedWindow* w = FindKind(WindowKind::Immediate)) CloseWindow(*w);
    // Closing the active window hands its role to the first one, whose line has to be entered.
    EnterActiveLine();
    return;
  }
  // Ends as the index of the last window in the leading run of Variable ones: with Variable,
  // Variable, Help it is 1, and the new window goes between it and Help.
  size_t last = 0;
  while (last + 1 < windows_.size() && windows_[last + 1]->edit.kind == WindowKind::Variable) ++last;
  const int lines = std::clamp<int>(settings_.Value(SettingId::ImmedWinLines), 1, kMaxImmediateLines);
  ManagedWindow* created = CreateWindowAfter(last, WindowKind::Immediate, lines);
  if (created == nullptr) return;
  // Stores the height really obtained, which can differ from the one asked for.
  settings_.SetValue(SettingId::ImmedWinLines, static_cast<int16_t>(created->place.Height()));
  ActivateWindow(*created);
  EnterActiveLine();
  settings_.SetValue(SettingId::ShowImmedWin, 1);
}

ManagedWindow* WindowManager::OpenHelpWindow(std::string_view topicTitle, int rows) {
  // At most half the screen: 25 screen rows allow 12.
  rows = std::min(rows, ui_.kit.ScreenRows() / 2);
  if (ManagedWindow* open = FindKind(WindowKind::Help)) {
    if (open->place.Height() != rows && SetWindowHeight(*open, rows) != kOk) return nullptr;
    // For a Help window this field carries the topic title. Focus draws nothing if the window is
    // already active, hence the separate DrawTitle.
    open->edit.lineAtEntry.assign(topicTitle);
    Focus(*open);
    DrawTitle(*open);
    return open;
  }
  CommitCurrentLine();
  ManagedWindow* created = CreateWindowAfter(windows_.size() - 1, WindowKind::Help, rows);
  if (created == nullptr) return nullptr;
  created->edit.lineAtEntry.assign(topicTitle);
  ActivateWindow(*created);
  return created;
}

void WindowManager::CloseHelpWindow() {
  if (ManagedWindow* help = FindKind(WindowKind::Help)) {
    CloseWindow(*help);
    EnterActiveLine();
  }
}

void WindowManager::StoreAllWindows() {
  for (auto& w : windows_) StoreVariable(state_, w->edit);
}

bool WindowManager::ResetForNewApplication() {
  return ShowApplication(NewApplication(kUntitledApplication, settings_));
}

bool WindowManager::ShowApplication(std::unique_ptr<Application> application) {
  if (application == nullptr) return false;
  ManagedWindow& first = *windows_.front();
  if (application_ != nullptr) {
    // Focus commits the current line and UnsplitWindows closes the other Variable windows while
    // the old application still exists. The pointers into it are cleared before it is destroyed.
    Focus(first);
    UnsplitWindows();
    // The variables go with the application.
    for (auto& w : windows_) {
      w->edit.variable = nullptr;
      w->edit.previousVariable = nullptr;
      w->edit.textCapacity = 0;
    }
    application_.reset();
    state_.application = nullptr;
  }
  application_ = std::move(application);
  state_.application = application_.get();
  // A window remembers its previous variable by bare pointer, which must be dropped when that
  // variable is removed.
  application_->variableRemoved = [this](const Variable& gone) {
    for (auto& w : windows_) {
      if (w->edit.previousVariable == &gone) w->edit.previousVariable = nullptr;
    }
  };
  if (LayOutWindows() != kOk) return false;
  if (LoadVariable(state_, first.edit, application_->First()) != kOk) return false;
  EnterActiveLine();
  DrawAllTitles();
  return true;
}

}  // namespace jov::editor
