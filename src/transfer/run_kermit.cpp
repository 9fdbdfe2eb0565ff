#include "transfer/run_kermit.h"

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/program.h"

namespace jov {
namespace {

bool LogHasBegun(const TransferContext& context, std::string_view logFile) {
  std::string host;
  bool exists = false;
  if (platform::Failed(context.fs->HostPathOf(logFile, host, exists)) || !exists) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(host, error);
  return !error && size > 0;
}

}  // namespace

ErrorCode RunKermit(const TransferContext& context, std::string_view commandFile, std::string_view logFile) {
  platform::ProgramRun run;
  run.program = UtilityPath(context, kKermitProgram);
  run.arguments = {"-F", std::string(commandFile), "QUIT"};
  // Created as a working file: the temporary directory may be shared.
  run.standardOutput = std::string(logFile);
  if (context.watch) {
    run.keepOffTerminal = true;
    // The Kermit program's cancel request: it interrupts the transfer that
    // runs, or the next, and leaves the script's clean-up to run. It is
    // sent once the program has begun its log, when it takes the request.
    run.stopSignal = SIGUSR1;
    run.watch = [&context, logFile, asked = false]() mutable {
      asked = context.watch(logFile) || asked;
      return asked && LogHasBegun(context, logFile);
    };
  }
  platform::RunResult result = platform::RunProgram(*context.fs, run);
  switch (result.outcome) {
    case platform::RunOutcome::Exited:
      return kOk;  // the log decides, not the exit status
    case platform::RunOutcome::NotFound:
    case platform::RunOutcome::NotExecutable:
    case platform::RunOutcome::OutOfMemory:
      return msg::kCannotRunKermit;
    case platform::RunOutcome::ArgumentsTooLong:
      return msg::kArgumentsTooLong;
    case platform::RunOutcome::OutputNotOpened:
      return context.messages->FormatMessageString(msg::kCannotOpenFile, logFile);
    case platform::RunOutcome::SystemError:
      break;
  }
  return static_cast<ErrorCode>(result.systemError);
}

}  // namespace jov
