// Bytes a program writes to its terminal for two small actions, measured
// through a pseudo-terminal: one character typed into a full 80x25 screen,
// and a message box opened and closed. Jovix's screen (the screen driver of
// the end-to-end tests) against nano and vim doing the same.
//
//   jov_screen_bytes DRIVER [nano=PATH] [vim=PATH] [dump]

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "e2e/terminal_session.h"

namespace {

using jov::e2e::SessionOptions;
using jov::e2e::TerminalSession;

constexpr int kQuietMs = 300;
constexpr int kWaitMs = 8000;

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::string ready;       // text on the screen once it is up
  std::string beforeType;  // sent first (vim: into insert mode)
  std::string openBox;     // keys that open the box
  std::string boxText;     // text in the box
  std::string closeBox;    // keys that close it
};

struct Result {
  size_t typed = 0;
  size_t open = 0;
  size_t close = 0;
};

bool g_dump = false;  // "dump" on the command line: show the bytes of each action

void Dump(const std::string& name, const char* action, const std::string& bytes) {
  if (!g_dump) return;
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      shown += "\\e";
    } else if (c < 0x20) {
      shown += "^" + std::string(1, static_cast<char>(c + 64));
    } else {
      shown += static_cast<char>(c);
    }
  }
  std::cerr << name << " " << action << ": " << shown << "\n";
}

std::optional<Result> Measure(const Program& p) {
  TerminalSession s;
  SessionOptions options;
  std::string error;
  if (!s.Start(p.path, p.args, options, error)) {
    std::cerr << p.name << ": " << error << "\n";
    return std::nullopt;
  }
  if (!s.WaitForText(p.ready, kWaitMs)) {
    std::cerr << p.name << " did not come up:\n" << s.ScreenText();
    return std::nullopt;
  }
  if (!p.beforeType.empty()) s.Send(p.beforeType);
  s.WaitForQuiet(kQuietMs, kWaitMs);
  Result r;
  size_t before = s.BytesWritten();
  s.Send("x");
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.typed = s.BytesWritten() - before;
  Dump(p.name, "type", s.Written().substr(before));
  if (!p.beforeType.empty()) s.Send("\x1b");  // back to where the box key works
  s.WaitForQuiet(kQuietMs, kWaitMs);
  before = s.BytesWritten();
  s.Send(p.openBox);
  if (!s.WaitForText(p.boxText, kWaitMs)) {
    std::cerr << p.name << ": no box\n" << s.ScreenText();
    return std::nullopt;
  }
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.open = s.BytesWritten() - before;
  Dump(p.name, "open", s.Written().substr(before));
  before = s.BytesWritten();
  s.Send(p.closeBox);
  s.WaitUntilGone(p.boxText, kWaitMs);
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.close = s.BytesWritten() - before;
  Dump(p.name, "close", s.Written().substr(before));
  return r;
}

std::string TextFile() {
  char name[] = "/tmp/jov_screen_bytesXXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  std::ofstream out(name);
  for (int i = 0; i < 40; ++i) {
    out << (i < 10 ? "0" : "") << i << " The quick brown fox jumps over the lazy dog; 0123456789 <<>> ~!@#$%^&*()\n";
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jov_screen_bytes DRIVER [nano=PATH] [vim=PATH]\n";
    return 2;
  }
  const std::string file = TextFile();
  std::vector<Program> programs;
  programs.push_back({"jovix", argv[1], {"type"}, "lazy dog", "", "\x1bOQ", "A message", "\r"});
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "dump") {
      g_dump = true;
    } else if (arg.rfind("nano=", 0) == 0) {
      // The help screen stands in for a box: nano has no other.
      programs.push_back({"nano", arg.substr(5), {"-I", file}, "lazy dog", "", "\x07", "Main nano help", "\x18"});
    } else if (arg.rfind("vim=", 0) == 0) {
      programs.push_back({"vim", arg.substr(4),
                          {"-u", "NONE", "-i", "NONE", "-N", "-n", "-c",
                           // The same box as Jovix's: a line of text, a blank
                           // line and the button, four columns of margin, a
                           // frame and a shadow.
                           "nnoremap <silent> <F2> :call popup_dialog(['A message', '', '<  OK  >'], "
                           "#{filter: 'popup_filter_yesno', padding: [1, 4, 0, 4], shadow: 1})<CR>",
                           file},
                          "lazy dog", "i", "\x1bOQ", "A message", "y"});
    }
  }
  std::cout << "bytes written to an 80x25 terminal\n";
  std::cout << "program   type one char   box opens   box closes\n";
  int status = 0;
  std::optional<Result> jovix;
  for (const Program& p : programs) {
    const std::optional<Result> r = Measure(p);
    if (!r) {
      status = 1;
      continue;
    }
    if (p.name == "jovix") jovix = r;
    std::printf("%-8s  %13zu   %9zu   %10zu\n", p.name.c_str(), r->typed, r->open, r->close);
    if (jovix && p.name != "jovix") {
      std::printf("          jovix %s on typing, %s on the box\n", jovix->typed <= r->typed ? "no more" : "MORE",
                  jovix->open + jovix->close <= r->open + r->close ? "no more" : "MORE");
    }
  }
  unlink(file.c_str());
  return status;
}
