#include "startup/application_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "model/app_reader.h"
#include "model/app_writer.h"
#include "model/recovery_file.h"
#include "startup/question_box.h"
#include "status/messages.h"

namespace jov {

namespace {

constexpr int kOpenTitle = 2;
constexpr int kSaveTitle = 5;

void ShowCounts(InteractiveProgram& program, std::string_view path, long variables, long lines) {
  char text[200];
  std::snprintf(text, sizeof text, "%.*s: %ld variable(s), %ld line(s)", static_cast<int>(FileNameOf(path).size()),
                FileNameOf(path).data(), variables, lines);
  program.ui->status.SetStatusText(text, ui::kStatusTimed);
}

// Asks what to do with the recovery file of the application about to be
// opened: true with `application` read from it, false to open the file.
bool OpenedFromRecovery(InteractiveProgram& program, std::string_view fullPath,
                        std::unique_ptr<Application>& application) {
  const FileContext files = program.Files();
  const std::optional<std::string> recovery = FindRecoveryFile(files, fullPath, program.startup.directories.current);
  if (!recovery) return false;
  const std::string question = "Changes to " + std::string(FileNameOf(fullPath)) +
                               " that were not saved are kept in\n" + *recovery +
                               "\n\nOpen them instead?  (No deletes them.)";
  const int answer = AskYesNoCancel(*program.ui, " Open Application ", question, ui::button::kYes);
  if (answer == ui::button::kNo) {
    const ErrorCode removed = RemoveRecoveryFile(files, *recovery, fullPath);
    if (removed != kOk) Report(removed);
    return false;
  }
  if (answer != ui::button::kYes) return false;
  const ErrorCode status = ReadRecoveryFile(files, *recovery, fullPath, application);
  if (status != kOk) {
    Report(status);
    return false;
  }
  return true;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int OpenApplicationFile(InteractiveProgram& program, std::string_view fullPath) {
  SetCommandInProgress(kOpenTitle);
  program.windows->StoreAllWindows();
  std::unique_ptr<Application> opened;
  if (!OpenedFromRecovery(program, fullPath, opened)) {
    ReadCounts counts;
    const ErrorCode status = ReadApplicationFile(program.Files(), fullPath, opened, &counts);
    if (status != kOk) {
      Report(status);
      SetCommandInProgress(0);
      return 1;
    }
    // Nothing counts as changed after opening.
    for (Variable* v = opened->First(); v != nullptr; v = v->Next()) v->changed = 0;
    opened->modified = 0;
    ShowCounts(program, fullPath, counts.variables, counts.lines);
  }
  if (!program.windows->ShowApplication(std::move(opened))) {
    // Nothing can be shown at all: the end, as for New Application.
    program.exitRequested = true;
    program.exitStatus = kExitFailed;
  }
  SetCommandInProgress(0);
  return 0;
}

int SaveCommand(InteractiveProgram& program) {
  SetCommandInProgress(kSaveTitle);
  Application& application = program.CurrentApplication();
  if (application.filePath == kUntitledApplication) {
    program.ui->boxes.ShowMessage(" Save ", ui::kCommandUnavailable, 0);
    SetCommandInProgress(0);
    return 1;
  }
  program.windows->StoreAllWindows();
  const FileContext files = program.Files();
  SaveCounts counts;
  const ErrorCode status = SaveApplication(files, application.filePath, application, &counts);
  if (status != kOk) {
    Report(status);
    SetCommandInProgress(0);
    return 1;
  }
  application.modified = 0;
  ShowCounts(program, application.filePath, counts.variables, counts.lines);
  // What the recovery file kept is in the application file now.
  if (const auto recovery = FindRecoveryFile(files, application.filePath, program.startup.directories.current)) {
    const ErrorCode removed = RemoveRecoveryFile(files, *recovery, application.filePath);
    if (removed != kOk) Report(removed);
  }
  SetCommandInProgress(0);
  return 0;
}

}  // namespace jov
