// Sends the same files over a pseudo-terminal paced like a 9600-baud line
// (960 bytes a second), to a C-Kermit server: with jovkerm, with C-Kermit as
// the client under the same settings (block check 3, send pause 20, basic
// packets of 90: C-Kermit fills a MAXL of 94 to a LEN of 95, which its own
// server then refuses),
// and with jovkerm using the long packets and sliding windows it
// negotiates with C-Kermit. Prints the times, their ratio and each run's
// share of the line's limit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "jovkerm/pty_line.h"

namespace {

using namespace jov::jovkerm::testing;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kLineBytesPerSecond = 960;

// Calculator source as Jovix sends it: indented program text, CR LF lines.
std::string ProgramText(int seed, size_t size) {
  static const char* words[] = {"DUP", "SWAP", "IF", "THEN", "ELSE", "END", "FOR", "NEXT", "\"text\"", "'X'",
                                "STO", "RCL", "1.5", "+", "*", "->LIST", "EVAL", "{ HOME GAMES }"};
  std::string s = "%%VX: T(3)A(D)F(.);\r\n\xab\r\n";
  for (int i = 0; s.size() < size; ++i) {
    s.append(2 + 2 * ((i + seed) % 4), ' ');
    for (int w = 0; w < 5; ++w) {
      s += words[(i * 7 + w * 3 + seed) % (sizeof words / sizeof *words)];
      s += ' ';
    }
    s += "\r\n";
  }
  s.resize(size - 3);
  return s + "\xbb\r\n";
}

jov::test::ChildProcess StartServer(const std::string& dir, const std::string& device, bool longPackets) {
  const std::string script = dir + "/server.ksc";
  WriteFile(script, "set line " + device +
                        "\nset carrier-watch off\nset flow none\nset block-check 3\nset file type binary"
                        "\nset file names literal\nset transfer mode manual\n" +
                        (longPackets ? "set window 31\nset receive packet-length 4096\n"
                                     : "set window 1\nset receive packet-length 90\n") +
                        "cd " + dir + "/srv\nserver\n");
  jov::test::ChildProcess server = SpawnProgram({"kermit", "-Y", "-C", "take " + script}, dir + "/server.log");
  AwaitCKermitServer(dir + "/server.log");
  return server;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Arrived(const std::string& dir, const std::vector<std::string>& files) {
  for (size_t i = 0; i < files.size(); ++i)
    if (ReadFile(dir + "/srv/F" + std::to_string(i) + ".TXT") != files[i]) return false;
  return true;
}

// One run over a fresh paced line and server; the seconds it took, or a
// negative number when the files did not arrive.
double Run(const std::vector<std::string>& files, bool longPackets, bool withCKermit) {
  const std::string dir = MakeTempDir();
  (void)std::system(("mkdir " + dir + "/srv").c_str());
  for (size_t i = 0; i < files.size(); ++i) WriteFile(dir + "/f" + std::to_string(i), files[i]);
  PtyRelay line(kLineBytesPerSecond);
  const jov::test::ChildProcess server = StartServer(dir, line.a(), longPackets);

  std::string sends;
  for (size_t i = 0; i < files.size(); ++i)
    sends += "send " + dir + "/f" + std::to_string(i) + " F" + std::to_string(i) + ".TXT\n";
  const Clock::time_point start = Clock::now();
  if (withCKermit) {
    const std::string script = dir + "/client.ksc";
    WriteFile(script, "set line " + line.b() +
                          "\nset carrier-watch off\nset flow none\nset block-check 3\nset send pause 20"
                          "\nset send packet-length 90\nset window 1\nset file type binary\n" +
                          sends + "finish\nexit\n");
    // Ten minutes: it is stuck.
    SpawnProgram({"kermit", "-Y", "-C", "take " + script}, dir + "/client.log").WaitOrKill(std::chrono::minutes(10));
  } else {
    std::string script = "set port " + line.b() + "\nset block-check 3\n" +
                         (longPackets ? std::string() : "set send pause 20\nset send packet-length 90\nset window 1\n");
    for (char c : sends + "finish\n") script += c == '\n' ? std::string("\r\n") : std::string(1, c);
    RunOptions options;
    options.timeoutMs = 600000;
    RunJovkerm(script, options);
  }
  const double seconds = Seconds(start);
  const bool ok = Arrived(dir, files);
  (void)std::system(("rm -rf " + dir).c_str());
  return ok ? seconds : -1;
}

void Report(const char* who, double seconds, size_t bytes) {
  if (seconds < 0) {
    std::printf("  %-9s  FAILED: the files did not arrive intact\n", who);
    return;
  }
  std::printf("  %-9s %7.2f s  %5.1f%% of the line's %u bytes/s\n", who, seconds,
              100.0 * static_cast<double>(bytes) / seconds / kLineBytesPerSecond, kLineBytesPerSecond);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!OnPath("kermit")) {
    std::puts("kermit_bench: C-Kermit (kermit) is not on PATH; install the package ckermit.");
    return 1;
  }
  const std::vector<std::string> files = {ProgramText(1, 6000), ProgramText(2, 6000), ProgramText(3, 3000)};
  size_t bytes = 0;
  for (const std::string& f : files) bytes += f.size();
  std::printf("%zu files, %zu bytes, over a line paced at 9600 baud (%u bytes/s)\n", files.size(), bytes,
              kLineBytesPerSecond);

  std::puts("Basic packets, block check 3, send pause 20 ms, to a C-Kermit server:");
  const double ours = Run(files, false, false);
  Report("jovkerm", ours, bytes);
  const double theirs = Run(files, false, true);
  Report("C-Kermit", theirs, bytes);
  if (ours > 0 && theirs > 0)
    std::printf("  ratio C-Kermit / jovkerm: %.3f (goal: at least 1)\n", theirs / ours);

  std::puts("Long packets and sliding windows, negotiated between jovkerm and C-Kermit:");
  const double fast = Run(files, true, false);
  Report("jovkerm", fast, bytes);
  if (fast > 0) std::printf("  goal: at least 90%% of the line\n");
  return ours > 0 && theirs > 0 && fast > 0 ? 0 : 1;
}
