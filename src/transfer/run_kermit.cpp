#include "transfer/run_kermit.h"

#include <string>

#include "platform/program.h"

namespace jov {

ErrorCode RunKermit(const TransferContext& context, std::string_view commandFile, std::string_view logFile) {
  platform::ProgramRun run;
  run.program = UtilityPath(context, kKermitProgram);
  run.arguments = {"-F", std::string(commandFile), "QUIT"};
  // Created as a working file: the temporary directory may be shared.
  run.standardOutput = std::string(logFile);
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
