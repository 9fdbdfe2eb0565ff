#include "startup/process_entry.h"

#include <cstdlib>

#include "config/settings.h"
#include "config/settings_file.h"
#include "model/paths.h"
#include "platform/dos_fs.h"
#include "platform/environment.h"
#include "platform/standard_streams.h"
#include "startup/command_options.h"
#include "startup/interactive_startup.h"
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
  platform::WriteStandardError(std::string(MessageTableText(msg::kInsufficientMemory)) +
                               "\nTo exit, press Esc\n");
  platform::ReadStandardInputKey();
  std::exit(kExitError);
}

}  // namespace

int RunProcess(const std::vector<std::string>& args) {
  if (platform::GetDosVersion().major < 3) {
    Report(msg::kDosVersion);
    return kExitError;
  }
  std::optional<CommandLine> line = ParseCommandLine(args);
  if (!line) return UsageError();

  StartupState state;
  state.commandLine = *line;
  std::string driveProblem;
  platform::FileSystem fs = platform::FileSystem::FromEnvironment(&driveProblem);
  if (!driveProblem.empty()) platform::WriteStandardError(driveProblem + "\n");

  const std::string ownPath = platform::OwnHostPath();
  ReachProgramDirectory(fs, ownPath);
  DirectoryFailure failure;
  std::optional<StartupDirectories> dirs = WorkOutDirectories(fs, {&platform::GetEnvironment, ownPath}, failure);
  if (!dirs) {
    if (failure == DirectoryFailure::UtilitiesPath) {
      platform::WriteStandardOutput("Cannot parse utilities path\n");
    }
    FatalStop();
  }
  state.directories = *dirs;
  PathState paths(fs);
  paths.FindDrives();

  SettingsTable& settings = SharedSettings();
  CharOptions chars;
  chars.directChars = state.commandLine.directCharacters;
  LoadSettings(settings, fs, state.directories.settings, false, chars);
  if (settings.IsOn(SettingId::HighRes)) state.commandLine.highResolution = true;
  if (settings.IsOn(SettingId::EnhancedTransfer)) state.commandLine.enhancedTransfer = true;

  if (state.commandLine.mode != CommandMode::Interactive) {
    return RunCommandOption(state, fs, paths, settings);
  }
  return RunInteractive(state, fs, paths, settings);
}

}  // namespace jov
