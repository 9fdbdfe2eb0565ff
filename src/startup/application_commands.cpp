#include "startup/application_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "help/short_help.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "model/recovery_file.h"
#include "startup/program_exit.h"
#include "startup/question_box.h"
#include "ui/application_file_dialogs.h"
#include "startup/command_end.h"
#include "status/messages.h"

namespace jov {

namespace {

constexpr int kNewTitle = 1;
constexpr int kOpenTitle = 2;
constexpr int kSaveTitle = 5;
constexpr int kSaveAsTitle = 6;

void ShowCounts(InteractiveProgram& program, std::string_view path, long variables, long lines) {
  char text[200];
  std::snprintf(text, sizeof text, "%.*s: %ld variable(s), %ld line(s)", static_cast<int>(FileNameOf(path).size()),
                FileNameOf(path).data(), variables, lines);
  program.ui->status.SetStatusText(text, ui::kStatusTimed);
}

// The application replaces the current one in the windows; when nothing
// can be shown at all the program ends, as after New Application.
void Show(InteractiveProgram& program, std::unique_ptr<Application> application) {
  if (!program.windows->ShowApplication(std::move(application))) {
    program.exitRequested = true;
    program.exitStatus = kExitFailed;
  }
}

// False when another Jovix has the file open (its mark is on it).
bool RememberDiskFile(InteractiveProgram& program, std::string_view path, std::optional<DiskStamp> stamp) {
  program.stampedPath.assign(path);
  program.diskStamp = stamp;
  // A Save replaces the file: the mark goes to the new one.
  if (path.empty()) {
    program.openFile.Release();
    return true;
  }
  return program.openFile.Mark(program.fs, path);
}

// Another Jovix with the same file open would write over this one's Save,
// and this one over its; told once, when the file is opened.
void WarnOpenElsewhere(InteractiveProgram& program, std::string_view path) {
  const std::string text = std::string(FileNameOf(path)) +
                           " is open in another Jovix too.\nWhat either of them saves may overwrite what the "
                           "other saved.";
  (void)program.ui->boxes.ShowMessage(CommandTitle(program.messages.CommandInProgress()), text, 0);
}

// Another program wrote the file since Jovix read or saved it: saving now
// would lose what it wrote, unless the user says so.
bool MayWriteOver(InteractiveProgram& program, std::string_view path) {
  if (program.stampedPath != path) return true;
  const std::optional<DiskStamp> now = StampOf(program.fs, path);
  if (!now || now == program.diskStamp) return true;
  const std::string question = std::string(FileNameOf(path)) +
                               " was changed on the disk by another program\nsince Jovix read or saved it."
                               "  Save over it?";
  const int answer =
      AskYesNoCancel(*program.ui, CommandTitle(program.messages.CommandInProgress()), question, ui::button::kNo);
  return answer == ui::button::kYes;
}

// Writes the current application to its file path.
int WriteApplication(InteractiveProgram& program) {
  Application& application = program.CurrentApplication();
  program.windows->StoreAllWindows();
  if (!MayWriteOver(program, application.filePath)) return CommandDone(program, 1);
  const FileContext files = program.Files();
  SaveCounts counts;
  const ErrorCode status = SaveApplication(files, application.filePath, application, &counts);
  if (status != kOk) return CommandFailed(program, status);
  (void)RememberDiskFile(program, application.filePath, StampOf(program.fs, application.filePath));
  application.modified = 0;
  ShowCounts(program, application.filePath, counts.variables, counts.lines);
  // What the recovery file kept is in the application file now.
  if (const auto recovery = FindRecoveryFile(files, application.filePath, program.session.directories.current)) {
    const ErrorCode removed = RemoveRecoveryFile(files, *recovery, application.filePath);
    if (removed != kOk) program.messages.Report(removed);
  }
  return CommandDone(program, 0);
}

// Asks what to do with the recovery file of the application about to be
// opened: true with `application` read from it, false to open the file.
bool OpenedFromRecovery(InteractiveProgram& program, std::string_view fullPath,
                        std::unique_ptr<Application>& application) {
  const FileContext files = program.Files();
  const std::optional<std::string> recovery = FindRecoveryFile(files, fullPath, program.session.directories.current);
  if (!recovery) return false;
  const std::string question = "Changes to " + std::string(FileNameOf(fullPath)) +
                               " that were not saved are kept in\n" + *recovery +
                               "\n\nOpen them instead?  (No deletes them.)";
  const int answer = AskYesNoCancel(*program.ui, " Open Application ", question, ui::button::kYes);
  if (answer == ui::button::kNo) {
    const ErrorCode removed = RemoveRecoveryFile(files, *recovery, fullPath);
    if (removed != kOk) program.messages.Report(removed);
    return false;
  }
  if (answer != ui::button::kYes) return false;
  const ErrorCode status = ReadRecoveryFile(files, *recovery, fullPath, application);
  if (status != kOk) {
    program.messages.Report(status);
    return false;
  }
  return true;
}

}  // namespace

ui::FileDialogContext DialogContext(InteractiveProgram& program) {
  return ui::FileDialogContext{*program.ui, program.fs, program.paths,
                               help::ShortHelpCallback(*program.help, *program.ui)};
}

std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int OpenApplicationFile(InteractiveProgram& program, std::string_view fullPath) {
  program.messages.SetCommandInProgress(kOpenTitle);
  program.windows->StoreAllWindows();
  std::unique_ptr<Application> opened;
  // Taken before reading: a change made while it is read counts as a change.
  const std::optional<DiskStamp> stamp = StampOf(program.fs, fullPath);
  if (!OpenedFromRecovery(program, fullPath, opened)) {
    ReadCounts counts;
    const ErrorCode status = ReadApplicationFile(program.Files(), fullPath, opened, &counts);
    if (status != kOk) {
      // The current application was given up for this one: an empty one
      // stands in for it.
      program.messages.Report(status);
      Show(program, NewApplication(kUntitledApplication, program.settings));
      return CommandDone(program, 1);
    }
    // Nothing counts as changed after opening.
    for (Variable* v = opened->First(); v != nullptr; v = v->Next()) v->changed = 0;
    opened->modified = 0;
    ShowCounts(program, fullPath, counts.variables, counts.lines);
  }
  const bool onlyHere = RememberDiskFile(program, fullPath, stamp);
  Show(program, std::move(opened));
  if (!onlyHere) WarnOpenElsewhere(program, fullPath);
  return CommandDone(program, 0);
}

void OfferUntitledRecovery(InteractiveProgram& program) {
  std::unique_ptr<Application> recovered;
  if (OpenedFromRecovery(program, kUntitledApplication, recovered)) Show(program, std::move(recovered));
}

int NewApplicationCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kNewTitle);
  program.windows->StoreAllWindows();
  if (CheckUnsavedChanges(program) != 0) return CommandDone(program, 1);
  (void)RememberDiskFile(program, "", std::nullopt);
  Show(program, NewApplication(kUntitledApplication, program.settings));
  return CommandDone(program, 0);
}

int OpenApplicationCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kOpenTitle);
  program.windows->StoreAllWindows();
  ui::FileDialogContext context = DialogContext(program);
  const ui::FileDialogResult chosen = ui::OpenApplicationDialog(context);
  if (chosen.result < 0) return CommandFailed(program, chosen.result);
  if (chosen.result == ui::result::kCancel) return CommandDone(program, 1);
  program.messages.SetCommandInProgress(kOpenTitle);
  if (CheckUnsavedChanges(program) != 0) return CommandDone(program, 1);
  if (chosen.result == ui::kCreateFile) {
    // The file is made by the first Save.
    (void)RememberDiskFile(program, chosen.fullPath, std::nullopt);
    Show(program, NewApplication(chosen.fullPath, program.settings));
    return CommandDone(program, 0);
  }
  return OpenApplicationFile(program, chosen.fullPath);
}

void TakeNoteOfEditedFile(InteractiveProgram& program) {
  const std::string& path = program.CurrentApplication().filePath;
  (void)RememberDiskFile(program, path, StampOf(program.fs, path));  // the mark follows a replaced file
}

int SaveCommand(InteractiveProgram& program) {
  if (program.CurrentApplication().filePath == kUntitledApplication) return SaveAsCommand(program);
  program.messages.SetCommandInProgress(kSaveTitle);
  return WriteApplication(program);
}

int SaveAsCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kSaveAsTitle);
  Application& application = program.CurrentApplication();
  program.windows->StoreAllWindows();
  ui::FileDialogContext context = DialogContext(program);
  const ui::FileDialogResult chosen = ui::SaveAsDialog(context, application.filePath);
  if (chosen.result < 0) {
    program.messages.Report(chosen.result);
    const bool noMemory = chosen.result == msg::kInsufficientMemory || chosen.result == kAllocationFailed;
    if (!noMemory || application.filePath != kUntitledApplication) return CommandDone(program, 1);
    // No memory for the dialog: the name it has, in the current directory.
    const int answer = AskYesNoCancel(*program.ui, CommandTitle(kSaveAsTitle),
                                      "Do you want to save the application as UNTITLED.APP?", ui::button::kYes);
    if (answer != ui::button::kYes) return CommandDone(program, answer == ui::button::kNo ? 0 : 1);
  } else if (chosen.result == ui::result::kCancel) {
    return CommandDone(program, 1);
  } else {
    application.filePath = chosen.fullPath;
    program.windows->DrawAllTitles();
  }
  program.messages.SetCommandInProgress(kSaveAsTitle);
  return WriteApplication(program);
}

}  // namespace jov
