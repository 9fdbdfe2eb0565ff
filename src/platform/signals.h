#pragma once
// Handling, ignoring or holding back signals.

#include <signal.h>

#include <initializer_list>
#include <vector>

namespace jov::platform {

// Installs `handler` for each of the signals, in that order, with `flags`
// (SA_RESTART or 0) and no other signal blocked while it runs.
void HandleSignals(std::initializer_list<int> signals, void (*handler)(int), int flags);

// Ignores the signals while it lives and restores what was there before.
class SignalsIgnored {
 public:
  explicit SignalsIgnored(std::initializer_list<int> signals);
  ~SignalsIgnored();
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> saved_;
};

// Holds the signals back (blocked) while it lives; any that came meanwhile
// arrive when it goes. `before` is the mask as it was, for a child to start
// with.
class SignalsHeld {
 public:
  explicit SignalsHeld(std::initializer_list<int> signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_{};
};

}  // namespace jov::platform
