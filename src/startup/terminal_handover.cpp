/*
 * Runs a program between putting the screen away and restoring it, and turns the outcome of a run
 * into an error code.
 */
#include "startup/terminal_handover.h"

#include <csignal>

#include "platform/standard_streams.h"
#include "startup/terminal_loss.h"

namespace jov {

platform::RunResult RunOnTerminal(InteractiveProgram& program, const platform::ProgramRun& run, std::string_view notice) {
  ui::Screen& screen = program.ui->screen;
  screen.ShellScreenReset();
  if (!notice.empty()) platform::WriteStandardOutput(notice);
  // Hung up on with Jovix, the program ends and Jovix's own shut-down runs.
  platform::ProgramRun ending = run;
  // Set on a copy, leaving the caller's run unchanged; any watch or stop signal it had is
  // replaced.
  ending.watch = TerminalLossNoted;
  ending.stopSignal = SIGHUP;
  const platform::RunResult result = platform::RunProgram(program.fs, ending);
  screen.ShellScreenRestore();
  return result;
}

// Exited gives kOk whatever the program's own exit status was; only failures to run become errors.
ErrorCode RunFailure(const platform::RunResult& result, ErrorCode cannotRun) {
  switch (result.outcome) {
    case platform::RunOutcome::Exited:
      return kOk;
    case platform::RunOutcome::NotFound:
    case platform::RunOutcome::NotExecutable:
    case platform::RunOutcome::OutOfMemory:
      return cannotRun;
    case platform::RunOutcome::ArgumentsTooLong:
      return msg::kArgumentsTooLong;
    case platform::RunOutcome::OutputNotOpened:
    case platform::RunOutcome::SystemError:
      break;
  }
  return static_cast<ErrorCode>(result.systemError);
}

}  // namespace jov
