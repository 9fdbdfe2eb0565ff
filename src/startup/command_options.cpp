#include "startup/command_options.h"

#include "model/directory_export.h"
#include "transfer/command_options.h"

namespace jov {

int RunCommandOption(const StartupState& state, platform::FileSystem& fs, PathState& paths,
                     SettingsTable& settings) {
  const CommandLine& line = state.commandLine;
  FileContext context{fs, settings, line.directCharacters};
  if (line.mode == CommandMode::SaveDirectory) {
    return SaveAsDirectoryFile(context, paths, line.optionArgument);
  }
  CommandOptionInputs inputs =
      MakeCommandOptionInputs(fs, paths, settings, state.directories.utilities, state.directories.temporary,
                              line.enhancedTransfer, line.directCharacters);
  switch (line.mode) {
    case CommandMode::Send:
      return SendApplicationFile(inputs, line.optionArgument);
    case CommandMode::BackUp:
      return BackUpFile(inputs, line.optionArgument);
    case CommandMode::Restore:
      return RestoreFile(inputs, line.optionArgument);
    case CommandMode::SaveDirectory:
    case CommandMode::Interactive:
      break;
  }
  return kExitError;
}

}  // namespace jov
