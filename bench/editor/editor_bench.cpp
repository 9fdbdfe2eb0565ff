// jov against nano and vim on the same 80x25 pseudo-terminal, read through
// libvterm: the time from start to the first complete screen, and the
// bytes written for typing a line of 40 characters and ending it with
// Enter (for jov the commit, with its conversion and colours).
//
//   jov_editor_bench JOV [nano=PATH] [vim=PATH] [runs=N]

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/terminal_session.h"

namespace {

namespace fs = std::filesystem;
using jov::e2e::SessionOptions;
using jov::e2e::TerminalSession;

constexpr int kQuietMs = 300;
constexpr int kWaitMs = 8000;
constexpr const char* kReady = "Hello from Jovix";  // on the first screen of every program
const std::string kLine = "dup swap drop over rot 1 2 3 4 5 6 7 8 +";  // 40 characters

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> args;
  std::string beforeType;  // vim: into insert mode, at a new line
};

struct Result {
  double startMs = 0;
  size_t lineBytes = 0;
};

std::optional<TerminalSession*> StartReady(TerminalSession& s, const Program& p, const fs::path& dir, double& ms) {
  SessionOptions options;
  options.directory = dir.string();
  // Drive C is the bench's own directory, so that the names of a large
  // /tmp are not what jov's start-up is measured on.
  options.environment["JOVDRIVES"] = "C=" + dir.parent_path().string();
  options.environment["JOVINI"] = "C:\\WORK";
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  if (!s.Start(p.path, p.args, options, error)) {
    std::cerr << p.name << ": " << error << "\n";
    return std::nullopt;
  }
  // Pumped in small steps: the time is what is measured.
  const auto deadline = start + std::chrono::milliseconds(kWaitMs);
  while (!s.Find(kReady) && std::chrono::steady_clock::now() < deadline) s.Pump(1);
  if (!s.Find(kReady)) {
    std::cerr << p.name << " did not come up:\n" << s.ScreenText();
    return std::nullopt;
  }
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return &s;
}

std::optional<Result> Measure(const Program& p, const fs::path& dir, int runs) {
  std::vector<double> times;
  Result r;
  for (int i = 0; i < runs; ++i) {
    TerminalSession s;
    double ms = 0;
    if (!StartReady(s, p, dir, ms)) return std::nullopt;
    times.push_back(ms);
    if (i + 1 < runs) continue;
    if (!p.beforeType.empty()) s.Send(p.beforeType);
    s.WaitForQuiet(kQuietMs, kWaitMs);
    const size_t before = s.BytesWritten();
    for (char c : kLine) {
      s.Send(std::string(1, c));
      s.Pump(5);
    }
    if (std::getenv("JOV_BENCH_DUMP") != nullptr) std::cerr << p.name << ": " << s.Written().substr(before) << "\n";
    s.Send("\r");
    s.WaitForQuiet(kQuietMs, kWaitMs);
    r.lineBytes = s.BytesWritten() - before;
  }
  std::sort(times.begin(), times.end());
  r.startMs = times[times.size() / 2];
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jov_editor_bench JOV [nano=PATH] [vim=PATH] [runs=N]\n";
    return 2;
  }
  // A work directory with a DOS name, the sample application and a text
  // file that opens with the same line.
  char top[] = "/tmp/jov_editor_benchXXXXXX";
  if (mkdtemp(top) == nullptr) return 1;
  const fs::path dir = fs::path(top) / "WORK";
  fs::create_directories(dir);
  const fs::path jov = fs::absolute(argv[1]);
  fs::copy_file(jov.parent_path() / "DEMO.APP", dir / "DEMO.APP", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "DEMO.TXT") << "\"" << kReady << "\"\n" << std::ifstream(dir / "DEMO.APP").rdbuf();
  int runs = 5;
  std::vector<Program> programs;
  // jov's cursor starts on the first line: Down goes to the row after it.
  programs.push_back({"jovix", jov.string(), {"DEMO.APP"}, "\x1b[B"});
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("nano=", 0) == 0) {
      programs.push_back({"nano", arg.substr(5), {"-I", "DEMO.TXT"}, "\r"});
    } else if (arg.rfind("vim=", 0) == 0) {
      programs.push_back({"vim", arg.substr(4), {"-u", "NONE", "-i", "NONE", "-N", "-n", "DEMO.TXT"}, "o"});
    } else if (arg.rfind("runs=", 0) == 0) {
      runs = std::max(1, std::stoi(arg.substr(5)));
    }
  }
  std::cout << "80x25 terminal; start-up: median of " << runs << " runs\n";
  std::cout << "program   start-up ms   bytes for a 40-character line   bytes per character\n";
  int status = 0;
  std::optional<Result> jovix;
  for (const Program& p : programs) {
    const std::optional<Result> r = Measure(p, dir, runs);
    if (!r) {
      status = 1;
      continue;
    }
    if (p.name == "jovix") jovix = r;
    std::printf("%-8s  %11.1f   %29zu   %19.1f\n", p.name.c_str(), r->startMs, r->lineBytes,
                static_cast<double>(r->lineBytes) / static_cast<double>(kLine.size() + 1));
    if (jovix && p.name != "jovix") {
      std::printf("          jovix starts %s, writes %s per character\n",
                  jovix->startMs <= r->startMs ? "no slower" : "SLOWER", jovix->lineBytes < r->lineBytes ? "fewer" : "NOT FEWER");
    }
  }
  fs::remove_all(top);
  return status;
}
