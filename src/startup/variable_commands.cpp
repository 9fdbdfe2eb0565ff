/*
 * Carries out the Variable menu's commands on one plan: note the command number, settle which
 * window is meant, let the shared dialog check the name, then act on its result code in the
 * application and the windows. The dialog has already asked about replacing or creating, so the
 * commands act on the answer without asking again. Deleting is the exception, as that work happens
 * inside the dialog while it is open.
 */
#include "startup/variable_commands.h"

#include "editor/text_buffer.h"
#include "startup/variable_dialog.h"
#include "startup/command_end.h"
#include "status/messages.h"

namespace jov {

namespace {

namespace vr = variable_result;

// These index the command title table, where 15 is " New Variable " and 18 is " Delete Variable ".
// Reordering that table means changing them too.
constexpr int kNewTitle = 15;
constexpr int kNameMoveTitle = 16;
constexpr int kOpenTitle = 17;
constexpr int kDeleteTitle = 18;

// First text for the name field, empty when the active window holds no variable. Open and Delete
// activate a variable window before they call it.
std::string ActivePath(InteractiveProgram& program) {
  const editor::EditWindow& active = program.windows->Active().edit;
  return active.variable != nullptr ? active.variable->path : std::string();
}

// Runs the dialog; false when it ended the command (a failure is reported).
bool Dialog(InteractiveProgram& program, const VariableDialogSpec& spec, std::string& name, int& result) {
  result = RunVariableDialog(program, spec, name);
  if (result < 0) program.messages.Report(result);
  return result >= 0 && result != ui::result::kCancel;
}

bool IsReplace(int result) { return result == vr::kReplaceInActive || result == vr::kReplaceInSplit; }

// Shows `variable` in the active window or, for the split results, in the
// other variable window.
int Edit(InteractiveProgram& program, Variable& variable, int result) {
  // The focus moves first because ShowInActiveWindow loads into whichever window is active at that
  // moment. A refused split ends the command with 1 and leaves the variable unshown.
  if (EditsInSplit(result) && !GoToSplitWindow(program)) return CommandDone(program, 1);
  return CommandDone(program, ShowInActiveWindow(program, variable) ? 0 : 1);
}

}  // namespace

int NewVariableCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kNewTitle);
  ActivateVariableWindow(program);
  Application& application = program.CurrentApplication();
  std::string name = DefaultVariableName(application);
  int result = 0;
  if (!Dialog(program, {VariableDialogType::New, kNewTitle, false, nullptr}, name, result)) return CommandDone(program, 1);
  if (IsReplace(result)) {
    Variable* existing = application.FindVariable(name);
    // The old variable is deleted and a new one made under its path. If the deletion is cancelled
    // or fails, the command stops here, before anything is created.
    if (existing != nullptr && DeleteShownVariable(program, *existing) != kOk) return CommandDone(program, 1);
  }
  // Deleting an empty variable shown in a window may have left its path in
  // use by the window's new empty variable.
  Variable* created = application.FindVariable(name);
  if (created == nullptr) created = application.NewVariable(name);
  if (created == nullptr) return CommandFailed(program, msg::kInsufficientMemory);
  return Edit(program, *created, result);
}

int NameMoveVariableCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kNameMoveTitle);
  editor::ManagedWindow& window = program.windows->Active();
  if (window.edit.kind != editor::WindowKind::Variable || window.edit.variable == nullptr) {
    program.ui->tones.SignalTone(ui::kErrorTone);
    return CommandDone(program, 1);
  }
  (void)editor::StoreVariable(program.windows->State(), window.edit);
  Variable& variable = *window.edit.variable;
  std::string name = variable.path;
  int result = 0;
  if (!Dialog(program, {VariableDialogType::New, kNameMoveTitle, true, nullptr}, name, result)) {
    return CommandDone(program, 1);
  }
  Application& application = program.CurrentApplication();
  if (IsReplace(result)) {
    // A variable replaced by itself would be deleted just before it is moved, so its own path
    // counts as done with nothing changed.
    if (name == variable.path) return CommandDone(program, 0);
    Variable* existing = application.FindVariable(name);
    if (existing != nullptr && DeleteShownVariable(program, *existing) != kOk) return CommandDone(program, 1);
  }
  // By now a variable that held the target path has been deleted, so the path is free for the
  // move.
  if (const ErrorCode status = application.MoveVariable(variable, name); status != kOk) return CommandFailed(program, status);
  program.windows->DrawAllTitles();
  return CommandDone(program, 0);
}

int OpenVariableCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kOpenTitle);
  ActivateVariableWindow(program);
  std::string name = ActivePath(program);
  int result = 0;
  if (!Dialog(program, {VariableDialogType::Open, kOpenTitle, false, nullptr}, name, result)) return CommandDone(program, 1);
  Application& application = program.CurrentApplication();
  Variable* variable = application.FindVariable(name);
  // A name not found here got a Yes to the dialog's create question, which closed it with
  // kCreateInActive or kCreateInSplit.
  if (variable == nullptr) variable = application.NewVariable(name);
  if (variable == nullptr) return CommandFailed(program, msg::kInsufficientMemory);
  return Edit(program, *variable, result);
}

int DeleteVariableCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kDeleteTitle);
  ActivateVariableWindow(program);
  std::string name = ActivePath(program);
  int result = 0;
  (void)Dialog(program, {VariableDialogType::Delete, kDeleteTitle, false, nullptr}, name, result);
  // The deletions were done by the dialog's check, so what remains is to turn its result into the
  // command's 0 or 1. A negative result was already reported by Dialog.
  return CommandDone(program, result == ui::result::kCancel || result < 0 ? 1 : 0);
}

}  // namespace jov
