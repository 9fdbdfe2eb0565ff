// connect: a plain terminal to the port, until Ctrl+] and C.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "jovkerm/session.h"
#include "platform/terminal_modes.h"

namespace jov::jovkerm {

namespace {

constexpr uint8_t kEscape = 0x1d;  // Ctrl+]

// Goes on after short writes. A failed write waits up to a second for room and is then tried
// again; the result is false once that wait runs out or fails.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
      continue;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool Session::Connect() {
  if (!EnsurePort()) return false;
  log_.Text("Connected to " + DevicePath() + ". Type Ctrl+] then C to return.");
  bool closed = false;
  {
    // Every key goes to the port; the modes come back however we leave.
    const platform::TerminalModes raw(STDIN_FILENO, [](termios& t) { ::cfmakeraw(&t); },
                                       platform::Interrupt::EndsProgram);
    // Kept across reads, since Ctrl+] and the C after it usually arrive as separate keystrokes.
    bool escape = false;
    uint8_t buffer[4096];
    for (;;) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {port_.fd(), POLLIN, 0}};
      // A signal can interrupt the wait, which has no timeout; it then simply starts again.
      if (::poll(fds, 2, -1) < 0) continue;
      // Any event counts, a hangup included, so that Read can report the closed line.
      if (fds[1].revents) {
        size_t got = 0;
        const LineStatus s = port_.Read(buffer, got);
        if (s == LineStatus::Closed || s == LineStatus::Failed) {
          closed = true;
          break;
        }
        if (got) WriteAll(STDOUT_FILENO, buffer, got);
      }
      if (fds[0].revents) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;  // the end of input ends the connection
        // The first byte not yet sent. For "ab", Ctrl+], "c" in one read, "ab" goes out at index 2
        // and index 3 leaves.
        size_t start = 0;
        bool leave = false;
        for (ssize_t i = 0; i < n && !leave; ++i) {
          if (escape) {
            escape = false;
            leave = buffer[i] == 'c' || buffer[i] == 'C';
            // The key after Ctrl+] is swallowed together with it, whatever it is, even a second
            // Ctrl+].
            start = static_cast<size_t>(i) + 1;
          } else if (buffer[i] == kEscape) {
            WriteAll(port_.fd(), buffer + start, static_cast<size_t>(i) - start);
            escape = true;
          }
        }
        if (leave) break;
        // A pending escape means Ctrl+] was the last byte read, and what stood before it has
        // already been sent.
        if (!escape && start < static_cast<size_t>(n)) WriteAll(port_.fd(), buffer + start, static_cast<size_t>(n) - start);
      }
    }
  }
  if (closed) {
    port_.Close();
    log_.PortClosed();
    return false;
  }
  log_.Text("");
  return true;
}

}  // namespace jov::jovkerm
