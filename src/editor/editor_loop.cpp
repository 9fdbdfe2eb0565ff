#include "editor/editor_loop.h"

#include "editor/mouse_select.h"
#include "editor/terminal_paste.h"
#include "editor/view.h"
#include "editor/wheel_scroll.h"
#include "platform/key_codes.h"

namespace jov::editor {

EditorLoop::EditorLoop(WindowManager& windows, ui::UserInterface& ui, EventHandler handler)
    : windows_(windows), ui_(ui), handler_(std::move(handler)) {}

void EditorLoop::SetBar(kit::Handle bar, std::function<void(const ui::InputEvent&)> handler) {
  bars_.push_back(Bar{bar, std::move(handler)});
}

bool EditorLoop::AnyEventWaiting() const {
  if (ui_.input.HasEventFor(windows_.FrameWindow())) return true;
  for (const Bar& b : bars_) {
    if (ui_.input.HasEventFor(b.window)) return true;
  }
  for (size_t i = 0; i < windows_.WindowCount(); ++i) {
    if (ui_.input.HasEventFor(windows_.WindowAt(i).edit.grid.Window())) return true;
  }
  return false;
}

bool EditorLoop::RunRound() {
  // The round's only wait; it also brings in what the terminal sent.
  if (!AnyEventWaiting()) ui_.input.GetEvent(ui::kPollOnly, nullptr);
  // A title being dragged follows the pointer, whatever the events say.
  if (dragged_ != nullptr) FollowDrag();
  EditorState& state = windows_.State();
  if (state.mouse.held) FollowMouseSelection(state, windows_.Active(), ui_.kit, ui_.kit.Clock().Ticks());
  ui::InputEvent event;
  if (ui_.input.HasEventFor(windows_.FrameWindow())) {
    ui_.input.GetEvent(windows_.FrameWindow(), &event);
    HandleFrameEvent(event);
    return true;
  }
  for (const Bar& b : bars_) {
    if (!ui_.input.HasEventFor(b.window)) continue;
    ui_.input.GetEvent(b.window, &event);
    if (dragged_ == nullptr) b.handler(event);
    return true;
  }
  for (size_t i = 0; i < windows_.WindowCount(); ++i) {
    ManagedWindow& w = windows_.WindowAt(i);
    if (!ui_.input.HasEventFor(w.edit.grid.Window())) continue;
    ui_.input.GetEvent(w.edit.grid.Window(), &event);
    Dispatch(w, event);
    return true;
  }
  ui_.status.CheckStatusTimeout();
  return false;
}

void EditorLoop::Run(const std::function<bool()>& done) {
  while (!done()) RunRound();
}

void EditorLoop::Dispatch(ManagedWindow& w, const ui::InputEvent& event) {
  const bool wheel = event.code == ui::ev::kWheelUp || event.code == ui::ev::kWheelDown;
  const bool mouse = (event.code >= ui::ev::kLeftDown && event.code <= ui::ev::kMouseLeave) || wheel;
  // While a title or a selection is dragged, the pointer is followed
  // instead.
  if ((dragged_ != nullptr || windows_.State().mouse.held) && mouse) return;
  if (wheel) {
    // The window under the pointer scrolls, whether it is active or not.
    ScrollByWheel(windows_, w, event.code == ui::ev::kWheelUp ? -kWheelRows : kWheelRows);
  } else if (&w != &windows_.Active()) {
    // A click activates the window it falls in; anything else is not for it.
    if (event.code != ui::ev::kLeftDown && event.code != ui::ev::kRightDown) return;
    windows_.Focus(w);
    handler_(windows_, w, event);
  } else if (event.code == ui::ev::kPaste) {
    // Pasted text is text, whatever it holds: it never reaches the keys.
    PasteFromTerminal(windows_.State(), ui_.status, w.edit, event.text);
  } else if (event.code == ui::ev::kPasteTooLong) {
    RefuseLongPaste(windows_.State(), ui_.status);
  } else {
    handler_(windows_, w, event);
  }
  ManagedWindow& active = windows_.Active();
  ScrollToCursor(active.edit);
  const int row = GetView(active.edit).cursorRow;
  if (row != lastCursorRow_) {
    windows_.UpdateScrollBar();
    lastCursorRow_ = row;
  }
}

void EditorLoop::HandleFrameEvent(const ui::InputEvent& event) {
  if (event.code != ui::ev::kLeftDown || dragged_ != nullptr) return;
  const int row = event.param1 + windows_.Area().FirstTitleRow();  // inside the frame's region
  ManagedWindow* w = windows_.WindowAtRow(row);
  if (w == nullptr || w->place.titleRow != row) return;
  windows_.Focus(*w);
  if (windows_.IndexOf(*w) == 0) return;
  dragged_ = w;
  (void)ui_.input.CaptureMouse(windows_.FrameWindow());  // dragging works without it, only less well
}

void EditorLoop::FollowDrag() {
  // The windows follow the title at once, so it never moves under text.
  const int row = ui_.kit.PointerRow();
  if (row != dragged_->place.titleRow && windows_.MoveTitleTo(*dragged_, row)) {
    (void)windows_.LayOutWindows();  // reports its own failure
  }
  if ((ui_.kit.MouseButtons() & keys::kLeftButton) == 0) {
    ui_.input.ReleaseMouse();
    dragged_ = nullptr;
    if (windows_.LayOutWindows() != kOk) windows_.UnsplitWindows();
  }
}

}  // namespace jov::editor
