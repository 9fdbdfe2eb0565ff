#pragma once
// The order every transfer shares: write the command file (setup block,
// then the operation's steps), run the Kermit program on it, delete it,
// read the log, delete the log.

#include <functional>
#include <string>
#include <string_view>

#include "status/messages.h"
#include "transfer/command_file.h"
#include "transfer/step_names.h"
#include "transfer/transfer_context.h"
#include "transfer/transfer_log.h"
#include "transfer/working_files.h"

namespace jov {

// Writes an operation's steps after the setup block.
using ScriptSteps = std::function<ErrorCode(KermitCommandFile& file)>;

// The working files of one script, in its own directory.
struct ScriptFiles {
  ScriptDirectory directory;
  std::string base;
  std::string command;
  std::string log;
  // Another working file of the script: "001", "ERR".
  std::string File(std::string_view extension) const;
};
// Makes the script's directory (-304) and names the command file and log.
[[nodiscard]] ErrorCode MakeScriptFiles(const TransferContext& context, std::string_view base, std::string_view extension,
                                        ScriptFiles& files);

// Opens the command file (-304), writes the setup block and the steps
// (a writer's failure is returned; the file stays on disk) and closes it
// (-305).
[[nodiscard]] ErrorCode WriteTransferScript(const TransferContext& context, const ScriptFiles& files, const ScriptSteps& steps);

// Runs a written script: the Kermit program (when it does not start, the
// script's working files are deleted: there is nothing in them to look
// at), deletes the command file (-306), reads the log into `log` and,
// unless `keepLog`, deletes it (-306, which then replaces the log's result).
[[nodiscard]] ErrorCode RunWrittenScript(const TransferContext& context, const ScriptFiles& files, TransferLog& log,
                                         bool keepLog = false);

// Both, for a script with base name and command file extension.
[[nodiscard]] ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                                          const ScriptSteps& steps, TransferLog& log);

// The same, for operations that need only the result and the retries.
[[nodiscard]] ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                                          const ScriptSteps& steps, int16_t& retries);
// The same with files made beforehand (for scripts with more working files).
[[nodiscard]] ErrorCode RunTransferScript(const TransferContext& context, const ScriptFiles& files, const ScriptSteps& steps,
                                          int16_t& retries);

// The remote host line that calls a utility with a path argument:
// "C$ n { ... } xFgD" (or the library command with enhanced transfer);
// -700 when the path's counted string is too long.
[[nodiscard]] ErrorCode WriteUtilityCall(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                                         std::string_view path, const Utility& utility);
// Sends the utility's file as its variable, unless enhanced transfer is on.
[[nodiscard]] ErrorCode WriteUtilitySend(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                                         const Utility& utility);
// With enhanced transfer, the step that fails when the calculator lacks the
// library JOVXFER (its commands would be taken as plain names, and the
// script would store things in the wrong places): it asks whether the
// utility's command is a library word (an XLIB name, type 14). Written
// right after the step that saves the transfer states, so that the
// clean-up after ":Error" restores them. Nothing without enhanced transfer.
[[nodiscard]] ErrorCode WriteLibraryCheck(const TransferContext& context, KermitCommandFile& file, const Utility& utility);
// The name a script calls the utility by.
std::string_view UtilityCommand(const TransferContext& context, const Utility& utility);

}  // namespace jov
