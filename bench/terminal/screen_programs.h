#pragma once
// Programs compared on the same terminal: each runs in an 80x25
// pseudo-terminal (TERM=xterm-256color) read through libvterm, so what is
// counted is what a user's terminal would receive. The benchmarks of the
// screen share how nano and vim are named on their command line, started
// and shown.

#include <optional>
#include <string>
#include <vector>

#include "e2e/terminal_session.h"

namespace jov::bench {

struct ScreenProgram {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::string ready;  // text on the screen once it is up
};

// The programs named on a benchmark's command line: "nano=PATH",
// "vim=PATH", and "dump" to show the bytes of each action.
struct ComparedEditors {
  std::optional<std::string> nano;
  std::optional<std::string> vim;
  bool dump = false;
  std::vector<std::string> others;  // the words left for the benchmark
};
ComparedEditors ParseComparedEditors(int argc, char** argv, int first);

// nano and vim on `file` without the user's settings; vim runs each of
// `commands` (its -c option) first.
ScreenProgram Nano(const std::string& path, const std::string& file, const std::string& ready);
ScreenProgram Vim(const std::string& path, const std::string& file, const std::string& ready,
                  const std::vector<std::string>& commands = {});

// Starts the program in `session` and waits for its ready text; false,
// with the reason (and the screen) on standard error, when it does not
// come up.
bool StartOnScreen(e2e::TerminalSession& session, const ScreenProgram& program, int waitMs);

// Bytes as text: escapes as \e, other control bytes as ^X.
std::string Readable(std::string_view bytes);

// A temporary text file of `lines`; its path.
std::string WriteTextFile(const std::vector<std::string>& lines);

}  // namespace jov::bench
