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

namespace jov {

// Writes an operation's steps after the setup block.
using ScriptSteps = std::function<ErrorCode(KermitCommandFile& file)>;

// The working files of one script.
struct ScriptFiles {
  std::string command;
  std::string log;
};
ScriptFiles MakeScriptFiles(const TransferContext& context, std::string_view base, std::string_view extension);

// Opens the command file (-304), writes the setup block and the steps
// (a writer's failure is returned; the file stays on disk) and closes it
// (-305).
[[nodiscard]] ErrorCode WriteTransferScript(const TransferContext& context, const ScriptFiles& files, const ScriptSteps& steps);

// Runs a written script: the Kermit program (a failure leaves both files
// on disk), deletes the command file (-306), reads the log into `log` and,
// unless `keepLog`, deletes it (-306, which then replaces the log's result).
[[nodiscard]] ErrorCode RunWrittenScript(const TransferContext& context, const ScriptFiles& files, TransferLog& log,
                           bool keepLog = false);

// Both, for a script with base name and command file extension.
[[nodiscard]] ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                            const ScriptSteps& steps, TransferLog& log);

// The same, for operations that need only the result and the retries.
[[nodiscard]] ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                            const ScriptSteps& steps, int16_t& retries);

// The remote host line that calls a utility with a path argument:
// "C$ n { ... } xFgD" (or the library command with enhanced transfer);
// -700 when the path's counted string is too long.
[[nodiscard]] ErrorCode WriteUtilityCall(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                           std::string_view path, const Utility& utility);
// Sends the utility's file as its variable, unless enhanced transfer is on.
[[nodiscard]] ErrorCode WriteUtilitySend(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                           const Utility& utility);
// The name a script calls the utility by.
std::string_view UtilityCommand(const TransferContext& context, const Utility& utility);

}  // namespace jov
