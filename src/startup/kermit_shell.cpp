#include "startup/kermit_shell.h"

#include "startup/terminal_handover.h"
#include "transfer/transfer_context.h"

namespace jov {
namespace {

constexpr int kKermitShellTitle = 30;
constexpr const char* kKermitNotice = "\nTo exit Kermit, type EXIT and press Enter\n\n";

// KermitPath as it stands, a DOS name started as one program (never through
// a shell) and not looked for along the PATH. A bare name that is not in
// the current directory is the utilities directory's, where the transfers
// find JOVKERM.EXE: the default then works wherever Jovix was started.
std::string KermitProgram(const InteractiveProgram& program) {
  const std::string name = program.settings.Text(SettingId::KermitPath);
  const bool bare = !name.empty() && name.find_first_of("\\/:") == std::string::npos;
  if (!bare || platform::DosProgramExists(program.fs, name)) return name;
  return UtilityPath(program.transfers->context, name);
}

}  // namespace

int KermitShellCommand(InteractiveProgram& program) {
  program.messages.SetCommandInProgress(kKermitShellTitle);
  platform::ProgramRun run;
  run.program = KermitProgram(program);
  const ErrorCode failure = RunFailure(RunOnTerminal(program, run, kKermitNotice), msg::kCannotRunKermit);
  if (failure != kOk) program.messages.Report(failure);
  program.messages.SetCommandInProgress(0);
  return failure == kOk ? 0 : 1;
}

}  // namespace jov
