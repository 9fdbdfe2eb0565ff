#include "support/wait_for.h"

#include <thread>

namespace jov::test {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds within) {
  // Often enough that a test does not wait much longer than it must, seldom
  // enough that the waiting does not take the processor from the programs
  // it waits for.
  constexpr auto kAskEvery = std::chrono::milliseconds(5);
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (condition()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kAskEvery, deadline - now));
  }
}

}  // namespace jov::test
