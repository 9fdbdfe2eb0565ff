/*
 * Turns a "/path" line into a new variable shown in the same window. The checks that can refuse
 * the command, namely the path, the user's answer and whether the old variable is on screen, come
 * before anything is removed. After them the old variable goes, then the command row, and the new
 * variable is created and loaded.
 */
#include "editor/editor_command_line.h"

#include "editor/editor_commands.h"
#include "editor/line_edit.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "model/variable_path.h"

namespace jov::editor {

namespace {

bool AskToReplace(ui::UserInterface& ui) {
  int answer = ui.boxes.OpenMessageBox("", kVariableExistsQuestion, ui::button::kYes, ui::button::kNo,
                                       ui::button::kCancel, 0, 0, 0, 0);
  // A nonzero answer from opening the box is taken as it is; only 0 leads to waiting for a button.
  // No and Cancel both end as false.
  if (answer == 0) answer = ui.boxes.RunMessageBox(ui::button::kYes, false);
  ui.boxes.CloseMessageBox(false);
  return answer == ui::button::kYes;
}

}  // namespace

void RunEditorCommandLine(WindowManager& windows, EditWindow& window) {
  EditorState& state = windows.State();
  const int row = GetView(window).cursorRow;
  const LineChars line = window.grid.Line(row);
  const CharOptions options{state.directChars, state.settings.IsOn(SettingId::ConvertSpecialChars)};
  // Enter has checked that the row starts with "/", so substr(1) is within range. The path is a
  // string of its own and outlives the row deleted below.
  const std::optional<std::string> path = NormalizePath(line.View().substr(1), false, options);
  if (!path) return state.messages.Report(msg::kInvalidVariablePath);
  Application& application = windows.CurrentApplication();
  if (Variable* existing = application.FindVariable(*path)) {
    if (!AskToReplace(windows.Ui())) return;
    // A variable still on screen keeps its place: the window would have
    // to let it go first.
    if (ShownInAnyWindow(windows, existing)) return state.tones.SignalTone(ui::kErrorTone);
    application.RemoveVariable(existing);
  }
  // Must precede LoadVariable, while the window still holds the text the command was typed into.
  DeleteRange(state, window, row, 0, row + 1, 0);
  state.lineDirty = false;  // the command line is gone, not stored
  Variable* created = application.NewVariable(*path);
  if (created == nullptr) return state.messages.Report(msg::kInsufficientMemory);
  application.modified = 1;
  (void)LoadVariable(state, window, created);  // reports its own failure
}

}  // namespace jov::editor
