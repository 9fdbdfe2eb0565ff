/*
 * Installs signal handlers and changes signal state for the length of a scope: SignalsIgnored
 * swaps the actions of signals, SignalsHeld the calling thread's mask, and each destructor puts
 * the saved state back.
 */
#include "platform/signals.h"

namespace jov::platform {

void HandleSignals(std::initializer_list<int> signals, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  for (int signal : signals) sigaction(signal, &sa, nullptr);
}

SignalsIgnored::SignalsIgnored(std::initializer_list<int> signals) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : signals) {
    struct sigaction old {};
    // Only signals whose change succeeded are saved, so the destructor touches no others.
    if (sigaction(signal, &ignore, &old) == 0) saved_.emplace_back(signal, old);
  }
}

SignalsIgnored::~SignalsIgnored() {
  for (const auto& [signal, old] : saved_) sigaction(signal, &old, nullptr);
}

SignalsHeld::SignalsHeld(std::initializer_list<int> signals) {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : signals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace jov::platform
