/*
 * The signal handler does nothing but set a flag, which the transfer loop polls and clears, so a
 * cancel between transfers waits for the next one.
 */
#include "jovkerm/cancel_request.h"

#include <csignal>

namespace jov::jovkerm {
namespace {

static_assert(kCancelSignal == SIGUSR1);

volatile std::sig_atomic_t gCancelPending = 0;

void OnCancel(int) { gCancelPending = 1; }

}  // namespace

void AcceptCancelRequests() {
  struct sigaction sa{};
  sa.sa_handler = OnCancel;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGUSR1, &sa, nullptr);
}

bool TakeCancelRequest() {
  if (gCancelPending == 0) return false;
  gCancelPending = 0;
  return true;
}

}  // namespace jov::jovkerm
