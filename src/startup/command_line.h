#pragma once
// The command line: JOV [startup-options] or JOV [/E] [command-options].

#include <optional>
#include <string>
#include <vector>

namespace jov {

enum class CommandMode { Interactive = 0, Send = 1, BackUp = 2, Restore = 3, SaveDirectory = 4 };

struct CommandLine {
  bool highResolution = false;  // /H
  bool enhancedTransfer = false;  // /E
  bool directCharacters = false;  // /F
  CommandMode mode = CommandMode::Interactive;
  std::string optionArgument;  // the file named after a command option
  std::optional<std::string> applicationFile;  // interactive mode only
};

// The usage text, written to standard error (followed by one newline) for
// every usage error.
extern const char* const kUsageText;

// Scans the argument vector (argv[0] is the program). nullopt means a usage
// error: the caller writes the usage text and exits with status 2.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

}  // namespace jov
