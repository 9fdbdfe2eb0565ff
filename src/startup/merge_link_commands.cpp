/*
 * Brings a file into the current application: as text at the cursor's line, as one variable of
 * another application file, or as a link that replaces the active variable's text. Both commands
 * need an active window that shows a variable, then store what is being edited, let the user
 * choose a file and only then bring anything in. Merge goes on by program.mergeChoice, which the
 * dialog sets and the next Merge finds again. Every way out passes through CommandDone or
 * CommandFailed, so a new early return has to do the same.
 */
#include "startup/merge_link_commands.h"

#include <cstdio>
#include <memory>

#include "editor/insert_text.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "model/app_reader.h"
#include "startup/application_commands.h"
#include "startup/question_box.h"
#include "startup/variable_dialog.h"
#include "startup/command_end.h"
#include "status/messages.h"
#include "transfer/get_variable.h"
#include "transfer/transfer_context.h"
#include "ui/application_file_dialogs.h"

namespace jov {

namespace {

namespace vr = variable_result;

// SetCommandInProgress and CommandTitle both take these numbers, so a command and its boxes carry
// the same title.
constexpr int kMergeTitle = 3;
constexpr int kLinkTitle = 4;
constexpr int kHelpAngleMode = 2014;
constexpr int kHelpFractionMark = 2015;
constexpr int kHelpReplace = 2207;

// The active window, when it shows a variable; otherwise the error tone.
editor::ManagedWindow* VariableWindow(InteractiveProgram& program) {
  // The kind alone is not enough: LinkCommand dereferences the variable pointer without a further
  // test.
  editor::ManagedWindow& window = program.windows->Active();
  if (window.edit.kind == editor::WindowKind::Variable && window.edit.variable != nullptr) return &window;
  program.ui->tones.SignalTone(ui::kErrorTone);
  return nullptr;
}

// A null mergeChoice asks for the Link dialog; otherwise the Merge dialog also writes the user's
// choice back through the pointer.
ui::FileDialogResult ChooseFile(InteractiveProgram& program, int16_t* mergeChoice) {
  ui::FileDialogContext context = DialogContext(program);
  return mergeChoice != nullptr ? ui::MergeDialog(context, *mergeChoice) : ui::LinkDialog(context);
}

void ShowStatus(InteractiveProgram& program, const char* text) { program.ui->status.SetStatusText(text, ui::kStatusTimed); }

int MergeAsText(InteractiveProgram& program, std::string_view path) {
  TransferContext context;
  context.fs = &program.fs;
  context.settings = &program.settings;
  context.messages = &program.messages;
  context.chars = program.Files().Chars();
  PackedText text;
  int32_t lines = 0;
  if (const ErrorCode status = ReadTextFile(context, path, false, text, lines); status != kOk) {
    return CommandFailed(program, status);
  }
  // The file's lines stand before the cursor's line.
  if (text.AppendLine("") != kOk) return CommandFailed(program, msg::kInsufficientMemory);
  char status[200];
  const std::string_view name = FileNameOf(path);
  // The name is a view with no terminating zero promised, hence the length passed with %.*s; a
  // long name is cut to fit the 200 bytes.
  std::snprintf(status, sizeof status, "%.*s: %ld line(s)", static_cast<int>(name.size()), name.data(),
                static_cast<long>(lines));
  ShowStatus(program, status);
  editor::WindowManager& windows = *program.windows;
  editor::EditWindow& window = windows.Active().edit;
  // Column 0 of the cursor's row, so that the text goes in ahead of the whole line rather than
  // into its middle.
  editor::SetCursorClamped(window, editor::GetView(window).cursorRow, 0);
  if (editor::InsertText(windows.State(), window, text.Bytes(), false) < 0) return CommandDone(program, 1);
  program.CurrentApplication().modified = 1;
  return CommandDone(program, 0);
}

// Asks about a mode the merged file sets otherwise: -1 to go on, else the
// command's result.
int Incompatible(InteractiveProgram& program, std::string_view what) {
  const std::string question = "Application specifies incompatible " + std::string(what) + ".\nContinue with merge?";
  // The text of `what` also picks the help number, so the callers' wording must match the
  // comparison.
  const int answer =
      AskYesNoCancel(*program.ui, CommandTitle(kMergeTitle), question, ui::button::kNo,
                     what == "angle mode" ? kHelpAngleMode : kHelpFractionMark);
  // Yes gives -1, No gives 0 and anything else 1, so the caller stops on a value of 0 or more.
  if (answer == ui::button::kYes) return -1;
  return answer == ui::button::kNo ? 0 : 1;
}

// The file is read into an application of its own, and nothing of it is put into the current one
// until the dialog has been answered; a cancel just drops the copy.
int MergeVariable(InteractiveProgram& program, std::string_view path) {
  Application& current = program.CurrentApplication();
  std::unique_ptr<Application> merged;
  ReadCounts counts;
  if (const ErrorCode status = ReadApplicationFile(program.Files(), path, merged, &counts, &current); status != kOk) {
    return CommandFailed(program, status);
  }
  // A file without variables gets one new variable, so First() below is not null and the dialog
  // has a name to start from.
  if (merged->First() == nullptr && merged->NewVariable(DefaultVariableName(current)) == nullptr) {
    return CommandFailed(program, msg::kInsufficientMemory);
  }
  char status[200];
  const std::string_view name = FileNameOf(path);
  std::snprintf(status, sizeof status, "%.*s: %ld variable(s), %ld line(s)", static_cast<int>(name.size()),
                name.data(), static_cast<long>(counts.variables), static_cast<long>(counts.lines));
  ShowStatus(program, status);
  if (merged->angleMode != current.angleMode) {
    if (const int ended = Incompatible(program, "angle mode"); ended >= 0) return CommandDone(program, ended);
  }
  if (merged->fractionMark != current.fractionMark) {
    if (const int ended = Incompatible(program, "fraction mark"); ended >= 0) return CommandDone(program, ended);
  }
  std::string chosen = merged->First()->path;
  const VariableDialogSpec spec{VariableDialogType::Merge, kMergeTitle, false, merged.get(), " Merge Variable "};
  const int result = RunVariableDialog(program, spec, chosen);
  if (result < 0) return CommandFailed(program, result);
  if (result == ui::result::kCancel) return CommandDone(program, 1);
  // On a replace the old variable is deleted first, so that a fresh one can be made under its name
  // below; if the delete fails, the merge ends here.
  if (result == vr::kReplaceInActive || result == vr::kReplaceInSplit) {
    Variable* existing = current.FindVariable(chosen);
    if (existing != nullptr && DeleteShownVariable(program, *existing) != kOk) return CommandDone(program, 1);
  }
  Variable* created = current.FindVariable(chosen);
  if (created == nullptr) created = current.NewVariable(chosen);
  if (created == nullptr) return CommandFailed(program, msg::kInsufficientMemory);
  Variable& source = *merged->FindVariable(chosen);
  // The text is moved, not copied, as merged is dropped a few lines down; source must not be used
  // after that.
  created->text = std::move(source.text);
  created->linked = source.linked;
  created->lineCount = source.lineCount;
  created->changed = 1;
  merged.reset();
  // The split window has to be active first, because ShowInActiveWindow fills whichever window is
  // active.
  if (EditsInSplit(result) && !GoToSplitWindow(program)) return CommandDone(program, 1);
  const bool shown = ShowInActiveWindow(program, *created);
  current.modified = 1;
  return CommandDone(program, shown ? 0 : 1);
}

}  // namespace

int MergeCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kMergeTitle);
  if (VariableWindow(program) == nullptr) return CommandDone(program, 1);
  program.windows->StoreAllWindows();
  const ui::FileDialogResult chosen = ChooseFile(program, &program.mergeChoice);
  if (chosen.result < 0) return CommandFailed(program, chosen.result);
  if (chosen.result == ui::result::kCancel) return CommandDone(program, 1);
  program.messages.SetCommandInProgress(kMergeTitle);
  return program.mergeChoice == ui::kMergeVariable ? MergeVariable(program, chosen.fullPath)
                                                   : MergeAsText(program, chosen.fullPath);
}

int LinkCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kLinkTitle);
  editor::ManagedWindow* window = VariableWindow(program);
  if (window == nullptr) return CommandDone(program, 1);
  editor::EditorState& state = program.windows->State();
  (void)editor::StoreVariable(state, window->edit);
  Variable& variable = *window->edit.variable;
  // A variable without lines is replaced without a question; otherwise only Yes goes on. The
  // window was stored just above, so that lineCount takes in the latest edits.
  if (variable.lineCount > 0 &&
      AskYesNoCancel(*program.ui, CommandTitle(kLinkTitle), "Variable already exists.  Do you want to replace it?",
                     ui::button::kNo, kHelpReplace) != ui::button::kYes) {
    return CommandDone(program, 1);
  }
  const ui::FileDialogResult chosen = ChooseFile(program, nullptr);
  if (chosen.result < 0) return CommandFailed(program, chosen.result);
  if (chosen.result == ui::result::kCancel) return CommandDone(program, 1);
  program.messages.SetCommandInProgress(kLinkTitle);
  // A link is one line of the window: a longer path could not be shown.
  if (chosen.fullPath.size() > kMaxLinkLength) {
    (void)program.ui->boxes.ShowMessage(CommandTitle(kLinkTitle), "The file path is too long for a link", 0);
    return CommandDone(program, 1);
  }
  // Built aside, so that a failed append leaves the variable as it was.
  PackedText link;
  if (link.AppendLine(chosen.fullPath) != kOk) return CommandFailed(program, msg::kInsufficientMemory);
  variable.text = std::move(link);
  variable.lineCount = 1;
  variable.linked = 1;
  variable.changed = 1;
  // The old positions could lie beyond the single line that is left.
  variable.cursorLine = variable.cursorColumn = variable.firstShownLine = variable.firstShownColumn = 0;
  program.CurrentApplication().modified = 1;
  // The window was just stored: showing the variable again only refills it.
  return CommandDone(program, ShowInActiveWindow(program, variable) ? 0 : 1);
}

}  // namespace jov
