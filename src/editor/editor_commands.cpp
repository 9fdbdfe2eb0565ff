/*
 * Binds the menu commands to the clipboard, variable and window functions, and switches the active
 * window between variables. Both ways of switching pass through Show, which commits the current
 * line before the text is replaced. A variable is shown in one window at a time here, so both ask
 * ShownInAnyWindow first and sound the error tone if there is nothing to show.
 */
#include "editor/editor_commands.h"

#include "editor/clipboard.h"
#include "editor/current_line.h"
#include "editor/text_buffer.h"
#include "editor/view.h"

namespace jov::editor {

namespace {

void Show(WindowManager& windows, EditWindow& window, Variable* variable) {
  EditorState& state = windows.State();
  // If the line cannot be committed, the window keeps its variable and the selection stays.
  if (CommitIfDirty(state, window, GetView(window).cursorRow, false) < 0) return;
  SelectionClear(state);
  (void)LoadVariable(state, window, variable);  // reports its own failure
  // The loaded text needs its own undo point and a clean line, or UndoLine would bring back text
  // of the previous variable.
  EnterLine(state, window, GetView(window).cursorRow);
}

// A command that runs `action` and reports nothing.
template <class Action>
ui::CommandHandler Simple(Action action) {
  // Captures the action by value, because the handler outlives this call.
  return [action](int16_t) {
    action();
    return int16_t{0};
  };
}

// Copy, Cut and Cut Line: a failure is reported by the caller.
int16_t Failure(int result) { return static_cast<int16_t>(result < 0 ? result : 0); }

}  // namespace

bool ShownInAnyWindow(WindowManager& windows, const Variable* variable) {
  for (size_t i = 0; i < windows.WindowCount(); ++i) {
    if (windows.WindowAt(i).edit.variable == variable) return true;
  }
  return false;
}

void NextVariable(WindowManager& windows) {
  EditWindow& window = windows.Active().edit;
  Application& application = windows.CurrentApplication();
  if (window.kind != WindowKind::Variable || window.variable == nullptr) {
    return windows.State().tones.SignalTone(ui::kErrorTone);
  }
  // Walks the list as a ring and stops on coming back to the start: with A, B, C and B shown, it
  // tries C, then A. A single variable leaves the loop at once and gives the tone.
  for (Variable* v = window.variable->Next() ? window.variable->Next() : application.First(); v != window.variable;
       v = v->Next() ? v->Next() : application.First()) {
    if (!ShownInAnyWindow(windows, v)) return Show(windows, window, v);
  }
  windows.State().tones.SignalTone(ui::kErrorTone);
}

void LastViewedVariable(WindowManager& windows) {
  EditWindow& window = windows.Active().edit;
  Variable* previous = window.previousVariable;
  // The check covers this window too, so a previous variable that is already shown here also gives
  // the tone.
  if (window.kind != WindowKind::Variable || previous == nullptr || ShownInAnyWindow(windows, previous)) {
    return windows.State().tones.SignalTone(ui::kErrorTone);
  }
  Show(windows, window, previous);
}

void RegisterEditorCommands(ui::CommandHandlers& handlers, WindowManager& windows) {
  using C = ui::Command;
  // The handlers keep references to the state and the window manager, so both must outlive them.
  // Active() is called inside the handlers, so a command acts on the window that is active when it
  // runs.
  EditorState& state = windows.State();
  handlers.Set(C::kUndoLine, Simple([&] { UndoLine(state, windows.Active().edit); }));
  handlers.Set(C::kCut, [&state](int16_t) { return Failure(CutSelection(state)); });
  handlers.Set(C::kCutLine, [&](int16_t) { return Failure(CutLine(state, windows.Active().edit)); });
  handlers.Set(C::kCopy, [&state](int16_t) { return Failure(CopySelection(state)); });
  handlers.Set(C::kPaste, Simple([&] { PasteClipboard(state, windows.Active().edit); }));
  handlers.Set(C::kDelete, Simple([&state] { DeleteSelection(state); }));
  handlers.Set(C::kNextVariable, Simple([&windows] { NextVariable(windows); }));
  handlers.Set(C::kLastViewedVariable, Simple([&windows] { LastViewedVariable(windows); }));
  // The check items get the flag's new value; the window follows it.
  handlers.Set(C::kImmediateWindow, [&windows](int16_t on) {
    // Toggles only on a mismatch: with the window open, on = 1 does nothing and on = 0 closes it.
    // An unconditional toggle could leave flag and window opposed.
    if ((windows.FindKind(WindowKind::Immediate) != nullptr) != (on != 0)) windows.ToggleImmediateWindow();
    return int16_t{0};
  });
  handlers.Set(C::kSplitWindow, [&windows](int16_t on) {
    if (windows.IsSplit() != (on != 0)) windows.ToggleSplit();
    return int16_t{0};
  });
  handlers.Set(C::kEnlargeWindow, Simple([&windows] { windows.ResizeWindow(windows.Active(), 1); }));
  handlers.Set(C::kReduceWindow, Simple([&windows] { windows.ResizeWindow(windows.Active(), -1); }));
  handlers.Set(C::kNextWindow, Simple([&windows] { windows.NextWindow(); }));
}

}  // namespace jov::editor
