#pragma once
// Ignoring some signals for a while (internal to the platform).

#include <signal.h>

#include <initializer_list>
#include <vector>

namespace jov::platform {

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

}  // namespace jov::platform
