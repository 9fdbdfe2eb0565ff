#include "startup/dos_shell.h"

#include "startup/terminal_handover.h"

namespace jov {
namespace {
constexpr int kDosShellTitle = 8;
constexpr const char* kShellNotice = "\nTo exit DOS, type EXIT and press Enter\n\n";
}  // namespace

int DosShellCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kDosShellTitle);
  int result = 0;
  if (const ErrorCode saved = program.paths.SaveDirectory(); saved != kOk) {
    program.messages.Report(saved);
    result = 1;
  } else {
    platform::ProgramRun run;
    run.program = platform::CommandProcessorName();
    run.hostCommand = true;  // COMSPEC=/bin/bash names a host shell
    const ErrorCode failure = RunFailure(RunOnTerminal(program, run, kShellNotice), msg::kCannotRunShell);
    // The shell may have left the directory; Jovix goes back to its own.
    const ErrorCode restored = program.paths.RestoreDirectory();
    for (const ErrorCode status : {failure, restored}) {
      if (status == kOk) continue;
      program.messages.Report(status);
      result = 1;
    }
  }
  program.messages.SetCommandInProgress(0);
  return result;
}

}  // namespace jov
