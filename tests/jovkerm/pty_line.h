#pragma once
// Test lines for jovkerm: pseudo-terminals, a relay joining two of them (so
// two Kermit programs can talk), and running jovkerm with a command file.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace jov::jovkerm::testing {

// One pseudo-terminal: the test keeps the master; a program opens slave().
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  int master() const { return master_; }
  const std::string& slave() const { return slave_; }
  // Holds the slave open, so that the master never sees a hang-up while
  // programs open and close it (one conversation after another).
  void HoldSlave();
  void CloseMaster();

 private:
  int master_ = -1;
  int held_ = -1;
  std::string slave_;
};

// Two pseudo-terminals joined master to master by a thread, like a null
// modem cable; with bytesPerSecond > 0 each direction is paced like a
// serial line of that speed.
class PtyRelay {
 public:
  explicit PtyRelay(uint32_t bytesPerSecond = 0);
  ~PtyRelay();
  const std::string& a() const { return a_.slave(); }
  const std::string& b() const { return b_.slave(); }

 private:
  void Loop();
  Pty a_;
  Pty b_;
  uint32_t rate_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct ProgramResult {
  int exitCode = -1;  // -1: killed after the time limit
  std::string output;
  std::vector<std::string> lines;  // output split at line ends, CRs dropped
};

struct RunOptions {
  std::vector<std::string> env;      // "NAME=value" added to the environment
  int timeoutMs = 20000;
  int stdinFd = -1;                  // -1: /dev/null
  // Called once the program runs (for example to interrupt it), in a
  // thread of its own; with startWhen set, once the output holds that text.
  std::function<void(int pid)> whileRunning;
  std::string startWhen;
  // The arguments after the program name; empty: -F FILE QUIT.
  std::optional<std::vector<std::string>> args;
};

inline RunOptions WithEnv(std::string assignment) {
  RunOptions o;
  o.env.push_back(std::move(assignment));
  return o;
}
inline RunOptions WhileRunning(std::function<void(int)> f, std::string startWhen = {}) {
  RunOptions o;
  o.whileRunning = std::move(f);
  o.startWhen = std::move(startWhen);
  return o;
}
inline RunOptions WithStdin(int fd, RunOptions o) {
  o.stdinFd = fd;
  return o;
}
inline RunOptions LongRun() {
  RunOptions o;
  o.timeoutMs = 30000;
  return o;
}

// The lines Jovix's log reader acts on, in order.
std::vector<std::string> ErrorLines(const ProgramResult& r);

// Writes `script` to a command file and runs jovkerm -F FILE QUIT (or with
// options.args, for the interactive Kermit).
ProgramResult RunJovkerm(const std::string& script, const RunOptions& options = {});
// Starts any program with arguments (C-Kermit as a peer, for one), its
// output and errors into `outputFile`.
test::ChildProcess SpawnProgram(const std::vector<std::string>& argv, const std::string& outputFile);
// Waits until the C-Kermit writing `log` says it is in server mode: by then
// its line has the server's settings and a packet sent is read as one.
bool AwaitCKermitServer(const std::string& log);
// The PID of a process that has ended: no process has it now.
int DeadPid();

// True when `name` is found on PATH.
bool OnPath(const std::string& name);
// A fresh directory under the test's temporary directory.
std::string MakeTempDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace jov::jovkerm::testing
