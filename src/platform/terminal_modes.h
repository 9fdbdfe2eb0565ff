#pragma once
// A terminal's modes changed for a while (keys one at a time for a prompt,
// the interrupt keys watched during a transfer, a raw connection) and given
// back on every way out that can be caught: when the holder ends, and when
// SIGTERM, SIGHUP, SIGQUIT or SIGPIPE end the program, and SIGINT where it
// does. After the modes are back, the signal does what it would have done
// without us (a clean-up handler installed before runs as well).

#include <termios.h>

#include <cstdint>
#include <functional>

namespace jov::platform {

// What SIGINT does while the modes are changed: it ends the program (so the
// modes are given back first), or something else takes it (a transfer's
// interrupt, a prompt's answer) and it is left alone.
enum class Interrupt : uint8_t { EndsProgram, HandledElsewhere };

class TerminalModes {
 public:
  // Changes the modes of `fd` with `change` when it is a terminal.
  TerminalModes(int fd, const std::function<void(termios&)>& change, Interrupt interrupt);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // False when `fd` is no terminal or its modes could not be changed.
  bool active() const { return active_; }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// Keys one at a time without echo; Ctrl+C, Ctrl+\ and Ctrl+Z arrive as keys
// (no signals). A read waits for `minimum` bytes (0: returns at once).
void KeysOneAtATime(termios& modes, unsigned char minimum);

}  // namespace jov::platform
