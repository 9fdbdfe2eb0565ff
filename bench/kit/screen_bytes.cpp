// Bytes a program writes to its terminal for two small actions, measured
// through a pseudo-terminal: one character typed into a full 80x25 screen,
// and a message box opened and closed. Jovix's screen (the screen driver of
// the end-to-end tests) against nano and vim doing the same.
//
//   jov_screen_bytes DRIVER [nano=PATH] [vim=PATH] [dump]

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "terminal/screen_programs.h"

namespace {

using jov::bench::ScreenProgram;
using jov::e2e::TerminalSession;

constexpr int kQuietMs = 300;
constexpr int kWaitMs = 8000;

struct Program {
  ScreenProgram screen;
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
  if (g_dump) std::cerr << name << " " << action << ": " << jov::bench::Readable(bytes) << "\n";
}

std::optional<Result> Measure(const Program& p) {
  TerminalSession s;
  const std::string& name = p.screen.name;
  if (!jov::bench::StartOnScreen(s, p.screen, kWaitMs)) return std::nullopt;
  if (!p.beforeType.empty()) s.Send(p.beforeType);
  s.WaitForQuiet(kQuietMs, kWaitMs);
  Result r;
  size_t before = s.BytesWritten();
  s.Send("x");
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.typed = s.BytesWritten() - before;
  Dump(name, "type", s.Written().substr(before));
  if (!p.beforeType.empty()) s.Send("\x1b");  // back to where the box key works
  s.WaitForQuiet(kQuietMs, kWaitMs);
  before = s.BytesWritten();
  s.Send(p.openBox);
  if (!s.WaitForText(p.boxText, kWaitMs)) {
    std::cerr << name << ": no box\n" << s.ScreenText();
    return std::nullopt;
  }
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.open = s.BytesWritten() - before;
  Dump(name, "open", s.Written().substr(before));
  before = s.BytesWritten();
  s.Send(p.closeBox);
  s.WaitUntilGone(p.boxText, kWaitMs);
  s.WaitForQuiet(kQuietMs, kWaitMs);
  r.close = s.BytesWritten() - before;
  Dump(name, "close", s.Written().substr(before));
  return r;
}

std::vector<std::string> TextLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    lines.push_back((i < 10 ? "0" : "") + std::to_string(i) +
                    " The quick brown fox jumps over the lazy dog; 0123456789 <<>> ~!@#$%^&*()");
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jov_screen_bytes DRIVER [nano=PATH] [vim=PATH] [dump]\n";
    return 2;
  }
  const jov::bench::ComparedEditors editors = jov::bench::ParseComparedEditors(argc, argv, 2);
  g_dump = editors.dump;
  const std::string file = jov::bench::WriteTextFile(TextLines());
  const std::string ready = "lazy dog";
  std::vector<Program> programs;
  programs.push_back({{"jovix", argv[1], {"type"}, ready}, "", "\x1bOQ", "A message", "\r"});
  if (editors.nano) {
    // The help screen stands in for a box: nano has no other.
    programs.push_back({jov::bench::Nano(*editors.nano, file, ready), "", "\x07", "Main nano help", "\x18"});
  }
  if (editors.vim) {
    // The same box as Jovix's: a line of text, a blank line and the
    // button, four columns of margin, a frame and a shadow.
    const std::string box =
        "nnoremap <silent> <F2> :call popup_dialog(['A message', '', '<  OK  >'], "
        "#{filter: 'popup_filter_yesno', padding: [1, 4, 0, 4], shadow: 1})<CR>";
    programs.push_back({jov::bench::Vim(*editors.vim, file, ready, {box}), "i", "\x1bOQ", "A message", "y"});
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
    const std::string& name = p.screen.name;
    if (name == "jovix") jovix = r;
    std::printf("%-8s  %13zu   %9zu   %10zu\n", name.c_str(), r->typed, r->open, r->close);
    if (jovix && name != "jovix") {
      std::printf("          jovix %s on typing, %s on the box\n", jovix->typed <= r->typed ? "no more" : "MORE",
                  jovix->open + jovix->close <= r->open + r->close ? "no more" : "MORE");
    }
  }
  unlink(file.c_str());
  return status;
}
