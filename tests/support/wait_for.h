#pragma once
// Waiting for something a test can observe, with a deadline, instead of
// sleeping for a time that is long enough on a quiet machine only.

#include <chrono>
#include <functional>

namespace jov::test {

// Asks `condition` until it holds, for at most `within`; whether it held.
// It is asked once more at the deadline, so a slow last step still counts.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds within);

}  // namespace jov::test
