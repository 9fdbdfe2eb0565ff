/*
 * Runs the single operation named by a command option and returns its result as the exit status.
 * The directory export needs just a file context, so it returns before the inputs shared by send,
 * back-up and restore are put together.
 */
#include "startup/command_options.h"

#include "model/directory_export.h"
#include "transfer/command_options.h"

namespace jov {

int RunCommandOption(Session& session) {
  const CommandLine& line = session.commandLine;
  FileContext context{session.fs, session.settings, session.messages, line.directCharacters};
  if (line.mode == CommandMode::SaveDirectory) {
    return SaveAsDirectoryFile(context, session.paths, line.optionArgument);
  }
  CommandOptionInputs inputs = MakeCommandOptionInputs(
      session.fs, session.paths, session.settings, session.messages, session.directories.utilities,
      session.directories.temporary, line.enhancedTransfer, line.directCharacters);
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
  // Reached for Interactive, which names no operation here; SaveDirectory has already returned
  // above.
  return kExitError;
}

}  // namespace jov
