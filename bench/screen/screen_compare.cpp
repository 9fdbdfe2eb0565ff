// Jovix against nano and vim on the same 80x25 pseudo-terminal, in one
// run: the time from the start of the program to its first complete
// screen, and the bytes it writes to the terminal for a line of 40
// characters typed one by one into an empty row and committed with Enter.
// Jovix opens an application whose first variable holds the text nano and
// vim are given as a file.
//
//   jov_screen_compare JOV [nano=PATH] [vim=PATH] [runs=N] [dump]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/generated_app.h"
#include "platform/dos_fs.h"
#include "terminal/screen_programs.h"

namespace {

using Clock = std::chrono::steady_clock;
using jov::bench::ScreenProgram;
using jov::e2e::CellPosition;
using jov::e2e::TerminalSession;

constexpr int kWaitMs = 8000;
// A screen unchanged this long is complete: longer than any terminal
// query of the three programs takes to be answered.
constexpr int kSettledMs = 500;
constexpr int kKeyQuietMs = 30;  // after a key's echo, for the rest of its bytes
constexpr int kCommitQuietMs = 300;
// Lower-case commands and a trailing comment: Jovix converts and aligns
// the line when it is committed.
constexpr const char* kTypedLine = "dup swap drop over rot + @ sums of three";
const jov::bench::GeneratedApp kShape{20, 40, false, true};

struct Program {
  ScreenProgram screen;
  std::string beforeTyping;  // vim: into Insert mode
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the screen shows, colours included: the colour set may come after
// the text.
std::string Look(const TerminalSession& s) {
  std::string look = s.ScreenText();
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const CellPosition at{r, c};
      look += std::to_string(s.Foreground(at)) + "," + std::to_string(s.Background(at)) + (s.Bold(at) ? "b" : "");
    }
  }
  return look;
}

// From the start to the first time the screen looked as it does once it
// has settled; nothing when the program does not come up.
std::optional<double> StartUpMs(const ScreenProgram& p) {
  TerminalSession s;
  const Clock::time_point start = Clock::now();
  std::string error;
  if (!s.Start(p.path, p.args, jov::e2e::SessionOptions{}, error)) {
    std::cerr << p.name << ": " << error << "\n";
    return std::nullopt;
  }
  std::string shown;
  Clock::time_point changed = start;
  Clock::time_point lastBytes = start;
  size_t seen = 0;
  while (Ms(Clock::now() - lastBytes) < kSettledMs && Ms(Clock::now() - start) < kWaitMs) {
    s.Pump(1);
    if (s.BytesWritten() == seen) continue;
    seen = s.BytesWritten();
    lastBytes = Clock::now();
    std::string look = Look(s);
    if (look != shown) {
      shown = std::move(look);
      changed = lastBytes;
    }
  }
  if (!s.Find(p.ready)) {
    std::cerr << p.name << " did not come up:\n" << s.ScreenText();
    return std::nullopt;
  }
  return Ms(changed - start);
}

struct Typing {
  size_t typed = 0;   // the 40 characters
  size_t commit = 0;  // Enter
};

std::optional<Typing> TypeLine(const Program& p, bool dump) {
  TerminalSession s;
  if (!jov::bench::StartOnScreen(s, p.screen, kWaitMs)) return std::nullopt;
  s.WaitForQuiet(kSettledMs, kWaitMs);
  if (!p.beforeTyping.empty()) {
    s.Send(p.beforeTyping);
    s.WaitForQuiet(kSettledMs, kWaitMs);
  }
  const size_t start = s.BytesWritten();
  const std::string line = kTypedLine;
  for (char c : line) {
    const size_t before = s.BytesWritten();
    s.Send(std::string(1, c));
    // One key at a time, as a user types: its echo, then what follows it.
    s.WaitUntil([&] { return s.BytesWritten() > before; }, kWaitMs);
    s.WaitForQuiet(kKeyQuietMs, kWaitMs);
  }
  if (!s.Find(line)) {
    std::cerr << p.screen.name << ": the typed line is not on the screen\n" << s.ScreenText();
    return std::nullopt;
  }
  Typing t;
  t.typed = s.BytesWritten() - start;
  s.Send("\r");
  s.WaitForQuiet(kCommitQuietMs, kWaitMs);
  t.commit = s.BytesWritten() - start - t.typed;
  if (dump) std::cerr << p.screen.name << ": " << jov::bench::Readable(s.Written().substr(start)) << "\n";
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string Verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jov_screen_compare JOV [nano=PATH] [vim=PATH] [runs=N] [dump]\n";
    return 2;
  }
  const jov::bench::ComparedEditors editors = jov::bench::ParseComparedEditors(argc, argv, 2);
  int runs = 10;
  for (const std::string& word : editors.others) {
    if (word.rfind("runs=", 0) == 0) runs = std::max(1, std::atoi(word.c_str() + 5));
  }
  // Jovix starts in its own directory, as a user starts it in the
  // application's; its settings file is not there, so it starts with the
  // defaults.
  const std::string dir = jov::bench::NewWorkDirectory("jovscreen");
  if (dir.empty()) return 1;
  const jov::platform::FileSystem fs{{{3, dir}}, dir};
  const std::string file = jov::bench::WriteTextFile(jov::bench::GeneratedLines(kShape));
  const std::string jov = std::filesystem::absolute(argv[1]).string();  // before the change of directory
  if (!jov::bench::WriteGeneratedApp(fs, "C:\\DEMO.APP", kShape) || chdir(dir.c_str()) != 0) {
    std::cerr << "cannot write the application in " << dir << "\n";
    return 1;
  }
  // The text after the blank first row: on every program's first screen.
  const std::string ready = "a b c";
  std::vector<Program> programs{{{"jovix", jov, {"DEMO.APP"}, ready}, ""}};
  if (editors.nano) programs.push_back({jov::bench::Nano(*editors.nano, file, ready), ""});
  if (editors.vim) programs.push_back({jov::bench::Vim(*editors.vim, file, ready), "i"});

  // Start-ups alternate between the programs, so that a busy moment of
  // the machine is shared among them.
  std::vector<std::vector<double>> times(programs.size());
  int status = 0;
  for (int r = 0; r < runs && status == 0; ++r) {
    for (size_t i = 0; i < programs.size(); ++i) {
      const std::optional<double> ms = StartUpMs(programs[i].screen);
      if (!ms) status = 1;
      else times[i].push_back(*ms);
    }
  }
  std::vector<std::optional<Typing>> typing;
  for (const Program& p : programs) typing.push_back(TypeLine(p, editors.dump));
  unlink(file.c_str());
  std::filesystem::remove_all(dir);
  if (status != 0) return status;

  std::printf("80x25 terminal, %d start-ups each; \"%s\" typed and committed\n", runs, kTypedLine);
  std::printf("program   start-up median   fastest   typed 40   Enter   bytes per character\n");
  const size_t length = std::string(kTypedLine).size();
  for (size_t i = 0; i < programs.size(); ++i) {
    const std::vector<double>& t = times[i];
    std::printf("%-8s  %12.1f ms  %6.1f ms", programs[i].screen.name.c_str(), Median(t),
                *std::min_element(t.begin(), t.end()));
    if (typing[i]) {
      std::printf("   %8zu   %5zu   %6.1f\n", typing[i]->typed, typing[i]->commit,
                  static_cast<double>(typing[i]->typed + typing[i]->commit) / static_cast<double>(length));
    } else {
      std::printf("   (typing failed)\n");
      status = 1;
    }
  }
  for (size_t i = 1; i < programs.size(); ++i) {
    const std::string& name = programs[i].screen.name;
    if (name == "nano") {
      std::printf("goal start-up no slower than nano (medians): %s\n", Verdict(Median(times[0]) <= Median(times[i])).c_str());
    }
    if (typing[0] && typing[i]) {
      std::printf("goal fewer bytes per character than %s: %s\n", name.c_str(),
                  Verdict(typing[0]->typed + typing[0]->commit < typing[i]->typed + typing[i]->commit).c_str());
    }
  }
  return status;
}
