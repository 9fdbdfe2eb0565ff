#pragma once
// Running the Kermit program (JOVKERM.EXE of the utilities directory) on
// a command file, its standard output captured into the transfer log.

#include <string_view>

#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

// The program's DOS name, in the utilities directory.
inline constexpr std::string_view kKermitProgram = "JOVKERM.EXE";

// Runs `<utilities>\JOVKERM.EXE -F <commandFile> QUIT` and waits. The log
// is created (or emptied) first: -304 when it cannot be. A program that is
// missing, not runnable or short of memory gives -712; an argument list
// that is too long -314; any other failure to start it its error number as
// it stands. The program's exit status is not looked at: the log decides.
[[nodiscard]] ErrorCode RunKermit(const TransferContext& context, std::string_view commandFile, std::string_view logFile);

}  // namespace jov
