#include "startup/terminal_loss.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "model/recovery_file.h"
#include "platform/program.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "status/messages.h"
#include "transfer/working_files.h"

namespace jov {

namespace {

volatile std::sig_atomic_t g_lostSignal = 0;

void NoteSignal(int sig) { g_lostSignal = sig; }

// The terminal's input is at its end: hung up, or no longer there.
bool InputEnded() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

[[noreturn]] void ShutDown(InteractiveProgram& program) {
  // No screen to show anything on: reports go to standard error.
  program.messages.SetScreenReporter(nullptr);
  // A transfer in the middle: its Kermit program ends first (giving its
  // port back), then its working files go.
  platform::EndRunningProgram();
  ScriptDirectory::RemoveEveryOneInUse();
  // Gone before the editor was up: nothing was typed yet.
  if (program.windows == nullptr) std::exit(kExitTerminalLost);
  program.windows->StoreAllWindows();
  std::string written;
  const ErrorCode status = WriteRecoveryFile(program.Files(), program.CurrentApplication(),
                                             program.session.directories.current, written);
  // The terminal back first (where there still is one), so that what
  // is said now stays on its normal screen.
  program.ui->screen.ShellScreenReset();
  if (status != kOk) program.messages.Report(status);
  if (!written.empty()) platform::WriteStandardError("Unsaved changes were written to " + written + "\n");
  std::exit(kExitTerminalLost);
}

}  // namespace

bool TerminalLossNoted() { return g_lostSignal != 0; }

void WatchForTerminalLoss(InteractiveProgram& program) {
  platform::HandleSignals({SIGHUP, SIGTERM}, NoteSignal, 0);
  program.ui->input.SetPollHook([&program] {
    if (g_lostSignal != 0 || InputEnded()) ShutDown(program);
  });
}

}  // namespace jov
