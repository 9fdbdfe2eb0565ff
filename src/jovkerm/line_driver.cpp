#include "jovkerm/line_driver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "jovkerm/cancel_request.h"
#include "platform/clock.h"
#include "platform/terminal_modes.h"

namespace jov::jovkerm {

namespace {

volatile std::sig_atomic_t gInterrupt = 0;

void OnInterrupt(int) { gInterrupt = 1; }

// SIGINT interrupts the transfer (not the program) while one runs.
class InterruptSignal {
 public:
  InterruptSignal() {
    gInterrupt = 0;
    struct sigaction sa{};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &old_);
  }
  ~InterruptSignal() { ::sigaction(SIGINT, &old_, nullptr); }
  bool Raised() const { return gInterrupt != 0; }

 private:
  struct sigaction old_{};
};

// The terminal, when standard input is one, reads keys one at a time
// without echo while a transfer runs. Ctrl+C arrives as a key (ISIG off), so
// it interrupts the transfer and not the program that started us. The modes
// come back however the transfer ends, a signal that ends us included.
class InterruptKeys {
 public:
  InterruptKeys() : modes_(STDIN_FILENO, [](termios& t) { platform::KeysOneAtATime(t, 0); },
               platform::Interrupt::HandledElsewhere) {}
  bool active() const { return modes_.active(); }
  // True when one of the interrupt keys was pressed.
  bool Pressed() {
    uint8_t buf[64];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) {
      const uint8_t c = buf[i];
      if (c == 3 || c == 'q' || c == 'Q' || c == '\r' || c == '\n') return true;
    }
    return false;
  }

 private:
  platform::TerminalModes modes_;
};

constexpr int kMaxWaitMs = 100;     // how often the interrupt flag is looked at
constexpr int kFinalFlushMs = 2000;  // time for the last ACK or E packet to go

}  // namespace

bool LineDriver::Flush(kermit::Engine& engine) {
  while (!engine.Output().empty()) {
    size_t written = 0;
    const LineStatus s = port_.Write(engine.Output(), written);
    if (s == LineStatus::WouldBlock) return true;
    if (s != LineStatus::Ok) return false;
    engine.ConsumeOutput(written);
  }
  return true;
}

RunEnd LineDriver::Run(kermit::Engine& engine) {
  InterruptSignal signal;
  InterruptKeys keys;
  RunEnd end = RunEnd::Done;
  uint8_t buffer[8192];
  while (engine.Active()) {
    if (!Flush(engine)) {
      end = RunEnd::PortClosed;
      break;
    }
    const uint64_t now = platform::MonotonicMilliseconds();
    const uint64_t deadline = engine.NextDeadline();
    const int wait = deadline <= now ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, kMaxWaitMs));
    pollfd fds[2] = {{port_.fd(), static_cast<short>(POLLIN | (engine.Output().empty() ? 0 : POLLOUT)), 0},
                     {STDIN_FILENO, POLLIN, 0}};
    ::poll(fds, keys.active() ? 2 : 1, wait);
    if (signal.Raised() || TakeCancelRequest() || (keys.active() && (fds[1].revents & POLLIN) && keys.Pressed())) {
      end = RunEnd::Interrupted;
      break;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      size_t got = 0;
      const LineStatus s = port_.Read(buffer, got);
      if (s == LineStatus::Ok) {
        engine.Receive(std::span(buffer, got), platform::MonotonicMilliseconds());
      } else if (s != LineStatus::WouldBlock || (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        end = RunEnd::PortClosed;
        break;
      }
    }
    engine.Poll(platform::MonotonicMilliseconds());
  }
  if (end == RunEnd::PortClosed) {
    // Nothing can be said to the other side any more.
    if (engine.Active()) (void)engine.Cancel("Port Closed", platform::MonotonicMilliseconds());  // active: cannot be refused
    engine.ConsumeOutput(engine.Output().size());
    return end;
  }
  // A transfer that ended meanwhile has nothing left to cancel.
  if (end == RunEnd::Interrupted) (void)engine.Cancel("Interrupted", platform::MonotonicMilliseconds());
  // The last ACK, or the E packet, still has to reach the other side.
  const uint64_t until = platform::MonotonicMilliseconds() + kFinalFlushMs;
  while ((!engine.Output().empty() || engine.NextDeadline() != UINT64_MAX) && platform::MonotonicMilliseconds() < until) {
    if (!Flush(engine)) break;
    engine.Poll(platform::MonotonicMilliseconds());
    if (!engine.Output().empty() || engine.NextDeadline() != UINT64_MAX) {
      pollfd fd{port_.fd(), POLLOUT, 0};
      ::poll(&fd, 1, 10);
    }
  }
  return end;
}

}  // namespace jov::jovkerm
