#pragma once
// A cancel sent by the program that runs jovkerm (SIGUSR1, Jovix's screen,
// which keeps the keyboard to itself): it interrupts the transfer that runs
// or, between two, the next one, and is used up by it, so that the
// script's error path still runs its clean-up.

namespace jov::jovkerm {

inline constexpr int kCancelSignal = 10;  // SIGUSR1

// Installs the handler; first thing in main, before the log says anything.
void AcceptCancelRequests();
// True once after a cancel arrived.
bool TakeCancelRequest();

}  // namespace jov::jovkerm
