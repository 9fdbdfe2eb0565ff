#include "jovkerm/exit_cleanup.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace jov::jovkerm {

namespace {

constexpr size_t kSlots = 2;
constexpr size_t kPathMax = 4096;
// Written only outside the handler, with the slot marked empty meanwhile.
char gPaths[kSlots][kPathMax];
volatile std::sig_atomic_t gUsed[kSlots];
bool gInstalled = false;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE};

void OnFatalSignal(int sig) {
  for (size_t i = 0; i < kSlots; ++i)
    if (gUsed[i]) ::unlink(gPaths[i]);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void InstallExitCleanup() {
  if (gInstalled) return;
  gInstalled = true;
  for (int sig : kSignals) {
    struct sigaction old{};
    ::sigaction(sig, nullptr, &old);
    // Ignored stays ignored (the interactive Kermit ignores SIGINT); a
    // handler of someone else's is left alone.
    if (old.sa_handler != SIG_DFL) continue;
    struct sigaction sa{};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

void RemoveOnSignal(CleanupSlot slot, const std::string& path) {
  const size_t i = static_cast<size_t>(slot);
  gUsed[i] = 0;
  if (path.empty() || path.size() >= kPathMax) return;
  std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
  InstallExitCleanup();
  gUsed[i] = 1;
}

}  // namespace jov::jovkerm
