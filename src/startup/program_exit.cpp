#include "startup/program_exit.h"

#include <cstdlib>

#include "config/settings_file.h"
#include "startup/application_commands.h"
#include "startup/question_box.h"
#include "status/messages.h"

namespace jov {

namespace {

constexpr int kExitTitle = 10;
constexpr const char* kNotSaved = "The current application is not saved.  Save it now?";

// The drive and directory Jovix was started in become current again.
void RestoreStartupLocation(InteractiveProgram& program) {
  const std::string& start = program.session.directories.current;
  if (start.size() < 2 || start[1] != ':') return;
  program.fs.SelectDrive(start[0] - 'A' + 1);
  const std::string directory = start.size() == 2 ? start + "\\" : start;
  // Nothing more to do where the directory is gone: the program ends.
  [[maybe_unused]] const platform::DosStatus changed = program.fs.ChangeDirectory(directory);
}

}  // namespace

int CheckUnsavedChanges(InteractiveProgram& program) {
  if (program.CurrentApplication().modified == 0) return 0;
  const int previous = program.messages.CommandInProgress();
  const int answer = AskYesNoCancel(*program.ui, CommandTitle(previous), kNotSaved, ui::button::kYes);
  if (answer == ui::button::kNo) return 0;
  if (answer != ui::button::kYes) return 1;
  const int saved = SaveCommand(program);
  program.messages.SetCommandInProgress(previous);
  return saved == 0 ? 0 : 1;
}

int ExitProgram(InteractiveProgram& program, bool immediate) {
  program.messages.SetCommandInProgress(kExitTitle);
  program.windows->StoreAllWindows();
  if (!immediate && CheckUnsavedChanges(program) != 0) {
    program.messages.SetCommandInProgress(0);
    return 1;
  }
  RestoreStartupLocation(program);
  if (immediate) {
    // From inside the insufficient-memory box: nothing to unwind to; the
    // terminal is given back at exit.
    std::exit(kExitSuccess);
  }
  // A failure is reported by the save; the program ends all the same.
  [[maybe_unused]] const ErrorCode saved =
      SaveSettings(program.settings, program.fs, program.messages, program.session.directories.settings);
  program.exitRequested = true;
  program.exitStatus = kExitSuccess;
  return 0;
}

}  // namespace jov
