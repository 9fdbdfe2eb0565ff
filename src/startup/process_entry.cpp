/*
 * Builds the session step by step and then runs either one command option or the interactive
 * program. The order matters: the directories give the place of the settings file, and the loaded
 * settings complete the command line before the mode is acted on.
 */
#include "startup/process_entry.h"

#include <csignal>
#include <cstdlib>

#include "config/settings.h"
#include "config/settings_file.h"
#include "model/paths.h"
#include "platform/dos_fs.h"
#include "platform/environment.h"
#include "platform/program.h"
#include "platform/standard_streams.h"
#include "startup/command_options.h"
#include "startup/interactive_startup.h"
#include "startup/session.h"
#include "status/messages.h"
#include "translate/calc_chars.h"

namespace jov {
namespace {

int UsageError() {
  platform::WriteStandardError(std::string(kUsageText) + "\n");
  return kExitError;
}

// Out of memory outside the message-box machinery, or a start-up that cannot
// find its own ground: the last words, one key, and out.
[[noreturn]] void FatalStop() {
  // std::exit does not unwind the stack, so the Session in RunProcess is not destroyed on this
  // path.
  platform::WriteStandardError(std::string(MessageTableText(msg::kInsufficientMemory)) +
                               "\nTo exit, press Esc\n");
  platform::ReadStandardInputKey();
  std::exit(kExitError);
}

}  // namespace

int RunProcess(const std::vector<std::string>& args) {
  std::string driveProblem;
  // A drive problem is only noted here and written once the command line has parsed; a usage error
  // returns without showing it.
  Session session(platform::FileSystem::FromEnvironment(&driveProblem));
  if (platform::GetDosVersion().major < 3) {
    session.messages.Report(msg::kDosVersion);
    return kExitError;
  }
  std::optional<CommandLine> line = ParseCommandLine(args);
  if (!line) return UsageError();

  session.commandLine = *line;
  if (!driveProblem.empty()) platform::WriteStandardError(driveProblem + "\n");

  const std::string ownPath = platform::OwnHostPath();
  ReachProgramDirectory(session.fs, ownPath);
  DirectoryFailure failure;
  std::optional<StartupDirectories> dirs =
      WorkOutDirectories(session.fs, {&platform::GetEnvironment, ownPath}, failure);
  if (!dirs) {
    if (failure == DirectoryFailure::UtilitiesPath) {
      platform::WriteStandardOutput("Cannot parse utilities path\n");
    }
    FatalStop();
  }
  session.directories = *dirs;
  session.paths.FindDrives();

  SettingsTable& settings = session.settings;
  CharOptions chars;
  // Passed in before the load, since LoadSettings receives these character options.
  chars.directChars = session.commandLine.directCharacters;
  LoadSettings(settings, session.fs, session.directories.settings, false, chars);
  // Settings can only switch these options on: one given on the command line stays on even when
  // its setting is off.
  if (settings.IsOn(SettingId::HighRes)) session.commandLine.highResolution = true;
  if (settings.IsOn(SettingId::EnhancedTransfer)) session.commandLine.enhancedTransfer = true;

  if (session.commandLine.mode != CommandMode::Interactive) {
    // Called before the command runs, so that a termination signal is noted and can be looked up
    // afterwards.
    platform::EndProgramsOnTermination();
    const int status = RunCommandOption(session);
    // Cleaned up after a hang-up or termination: ended by it as well.
    if (const int sig = platform::TerminationNoted(); sig != 0) {
      // With the default action restored, raising the signal again ends the process by it, and the
      // parent sees a death by signal instead of an exit status.
      std::signal(sig, SIG_DFL);
      std::raise(sig);
    }
    return status;
  }
  return RunInteractive(session);
}

}  // namespace jov
