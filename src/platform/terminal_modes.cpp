/*
 * Changes a terminal's modes while a TerminalModes object lives, and puts them back when it ends
 * or when an ending signal arrives. The constructor saves the modes, and the first active holder
 * arms signal handlers with them; the last one to go disarms. gGiveBack is shared between ordinary
 * code and the handler, so Arm and Disarm touch it only with those signals blocked.
 */
#include "platform/terminal_modes.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstddef>

namespace jov::platform {
namespace {

constexpr std::array<int, 5> kEndingSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGINT};

// What a signal handler gives back: the modes from before the outermost
// holder. Written only while the signals are blocked.
struct GiveBack {
  int fd = -1;
  termios modes{};
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  std::array<bool, kEndingSignals.size()> ours{};
};
GiveBack gGiveBack;
int gHolders = 0;

void GiveBackThenGoOn(int sig) {
  tcsetattr(gGiveBack.fd, TCSANOW, &gGiveBack.modes);
  for (size_t i = 0; i < kEndingSignals.size(); ++i)
    if (kEndingSignals[i] == sig && gGiveBack.ours[i]) {
      // Cleared before the previous action goes back, so that if the program lives on, a later
      // Disarm leaves this signal alone.
      gGiveBack.ours[i] = false;
      sigaction(sig, &gGiveBack.previous[i], nullptr);
    }
  // Delivered once this handler returns, to what was there before us.
  raise(sig);
}

// Runs `body` with the ending signals held back.
template <typename Body>
void WithSignalsBlocked(Body body) {
  sigset_t blocked;
  sigset_t old;
  sigemptyset(&blocked);
  for (int sig : kEndingSignals) sigaddset(&blocked, sig);
  sigprocmask(SIG_BLOCK, &blocked, &old);
  body();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void Arm(int fd, const termios& modes, Interrupt interrupt) {
  WithSignalsBlocked([&] {
    gGiveBack.fd = fd;
    gGiveBack.modes = modes;
    struct sigaction handler {};
    handler.sa_handler = GiveBackThenGoOn;
    sigemptyset(&handler.sa_mask);
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      const int sig = kEndingSignals[i];
      struct sigaction& previous = gGiveBack.previous[i];
      gGiveBack.ours[i] = false;
      // An ignored signal stays ignored, so a program started with SIGHUP ignored still outlives a
      // hangup.
      if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
      if (sig == SIGINT && interrupt == Interrupt::HandledElsewhere) continue;
      gGiveBack.ours[i] = sigaction(sig, &handler, nullptr) == 0;
    }
  });
}

void Disarm() {
  WithSignalsBlocked([] {
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (!gGiveBack.ours[i]) continue;
      gGiveBack.ours[i] = false;
      sigaction(kEndingSignals[i], &gGiveBack.previous[i], nullptr);
    }
    gGiveBack.fd = -1;
  });
}

}  // namespace

void KeysOneAtATime(termios& modes, unsigned char minimum) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  modes.c_cc[VMIN] = minimum;
  modes.c_cc[VTIME] = 0;
}

TerminalModes::TerminalModes(int fd, const std::function<void(termios&)>& change, Interrupt interrupt) : fd_(fd) {
  if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
  termios changed = saved_;
  change(changed);
  // Armed before the modes change, so that a signal arriving in between already finds the saved
  // modes to give back.
  if (gHolders++ == 0) Arm(fd, saved_, interrupt);
  active_ = tcsetattr(fd, TCSANOW, &changed) == 0;
  // A failed change returns its holder count here, because the destructor does nothing for an
  // inactive object.
  if (!active_ && --gHolders == 0) Disarm();
}

TerminalModes::~TerminalModes() {
  if (!active_) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  if (--gHolders == 0) Disarm();
}

}  // namespace jov::platform
