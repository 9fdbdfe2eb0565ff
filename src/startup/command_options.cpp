#include "startup/command_options.h"

#include "model/directory_export.h"
#include "platform/standard_streams.h"

namespace jov {

int RunCommandOption(const StartupState& state, PathState& paths, SettingsTable& settings) {
  const CommandLine& line = state.commandLine;
  FileContext context{paths.FileSystem(), settings, line.directCharacters};
  switch (line.mode) {
    case CommandMode::SaveDirectory:
      return SaveAsDirectoryFile(context, paths, line.optionArgument);
    case CommandMode::Send:
    case CommandMode::BackUp:
    case CommandMode::Restore:
      platform::WriteStandardError(
          "Transfers with the calculator (/S, /B, /R) are not part of this build yet.\n");
      return kExitError;
    case CommandMode::Interactive:
      break;
  }
  return kExitError;
}

int RunInteractive(const StartupState&, PathState&, SettingsTable&) {
  platform::WriteStandardError(
      "The interactive screen of Jovix is not part of this build yet; the command option /D works "
      "(see JOV ?).\n");
  return kExitError;
}

}  // namespace jov
