/*
 * Gives the jovkerm tests a serial line without hardware and a way to run the program on it. A Pty
 * is a raw pseudo-terminal whose non-blocking master the test holds while a program opens the
 * slave by name; a PtyRelay joins two of them with a thread that copies bytes both ways.
 * RunJovkerm puts a script in a temporary file, starts the program, collects its output under one
 * time limit for the whole run and returns it cut into lines.
 */
#include "jovkerm/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "support/wait_for.h"

extern char** environ;

namespace jov::jovkerm::testing {

namespace {

uint64_t NowUs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // grantpt and unlockpt have to come before the slave can be opened; if either fails, slave_ is
  // not set.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  slave_ = ::ptsname(master_);
  termios t{};
  // The line is raw on both sides: no echo, no line discipline.
  const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    if (::tcgetattr(fd, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(fd, TCSANOW, &t);
    }
    ::close(fd);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
  if (held_ >= 0) ::close(held_);
  CloseMaster();
}

// As long as one descriptor of the slave is open, a program that closes its own does not cause a
// hang-up on the master. A second call changes nothing.
void Pty::HoldSlave() {
  if (held_ < 0) held_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void Pty::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

// Both slaves are held before the thread starts: Pty has already opened and closed its slave once,
// and Loop would read errors from a line left like that. A rate of 0 means no limit.
PtyRelay::PtyRelay(uint32_t bytesPerSecond) : rate_(bytesPerSecond) {
  a_.HoldSlave();
  b_.HoldSlave();
  thread_ = std::thread([this] { Loop(); });
}

// Loop looks at stop_ once a round and waits at most 20 ms in poll, so the join is short. The two
// lines are closed only after it.
PtyRelay::~PtyRelay() {
  stop_ = true;
  thread_.join();
}

void PtyRelay::Loop() {
  struct Direction {
    int from;
    int to;
    std::deque<uint8_t> queue;
    uint64_t lastUs = 0;
    // Bytes that may be sent now, fractions included. At 9600 bytes a second, 500 microseconds
    // earn 4.8: 4 go out and 0.8 is kept.
    double credit = 0;
  };
  Direction dirs[2] = {{a_.master(), b_.master(), {}, NowUs(), 0}, {b_.master(), a_.master(), {}, NowUs(), 0}};
  uint8_t buffer[4096];
  while (!stop_) {
    bool waiting = false;
    for (Direction& d : dirs) {
      const ssize_t n = ::read(d.from, buffer, sizeof buffer);
      if (n > 0) d.queue.insert(d.queue.end(), buffer, buffer + n);
      const uint64_t now = NowUs();
      size_t allowed = d.queue.size();
      if (rate_) {
        // A serial line moves rate_ bytes a second and not more; an idle
        // line does not save up speed for later.
        d.credit = std::min(d.credit + static_cast<double>(now - d.lastUs) * rate_ / 1e6, 16.0);
        allowed = std::min(allowed, static_cast<size_t>(d.credit));
      }
      d.lastUs = now;
      size_t sent = 0;
      while (sent < allowed) {
        uint8_t chunk[4096];
        const size_t count = std::min(allowed - sent, sizeof chunk);
        std::copy_n(d.queue.begin() + static_cast<std::ptrdiff_t>(sent), count, chunk);
        const ssize_t w = ::write(d.to, chunk, count);
        // A full line takes no more for now; the rest stays in the queue for the next round.
        if (w <= 0) break;
        sent += static_cast<size_t>(w);
      }
      d.queue.erase(d.queue.begin(), d.queue.begin() + static_cast<std::ptrdiff_t>(sent));
      if (rate_) d.credit -= static_cast<double>(sent);
      if (!d.queue.empty()) waiting = true;
    }
    if (waiting) {
      ::usleep(500);
    } else {
      pollfd fds[2] = {{a_.master(), POLLIN, 0}, {b_.master(), POLLIN, 0}};
      ::poll(fds, 2, 20);
    }
  }
}

ProgramResult RunJovkerm(const std::string& script, const RunOptions& options) {
  const std::string dir = MakeTempDir();
  const std::string file = dir + "/CMD.SAX";
  WriteFile(file, script);
  std::vector<std::string> argv = {std::string(JOV_BIN_DIR) + "/jovkerm"};
  if (options.args)
    argv.insert(argv.end(), options.args->begin(), options.args->end());
  else
    argv.insert(argv.end(), {"-F", file, "QUIT"});
  test::ChildOptions how;
  if (options.stdinFd >= 0) how.input = test::Stream::Of(options.stdinFd);
  how.output = test::Stream::Pipe();
  how.error = test::Stream::Output();
  how.environment.emplace();
  for (char** e = environ; *e; ++e) how.environment->emplace_back(*e);
  for (const std::string& e : options.env) how.environment->push_back(e);

  ProgramResult result;
  test::ChildProcess jovkerm;
  if (!jovkerm.Start(argv, how)) return result;
  const int pid = jovkerm.Pid();
  std::thread helper;
  // Starts the helper at most once. The whole output is searched each time, since the awaited text
  // may come in pieces.
  auto startHelper = [&] {
    if (options.whileRunning && !helper.joinable() &&
        (options.startWhen.empty() || jovkerm.OutputText().find(options.startWhen) != std::string::npos))
      helper = std::thread([&] { options.whileRunning(pid); });
  };
  startHelper();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      jovkerm.Kill();
      break;
    }
    if (!jovkerm.Read(left)) break;
    startHelper();
  }
  // The helper may still signal it: it is reaped once the helper is done.
  if (helper.joinable()) helper.join();
  result.exitCode = jovkerm.WaitOrKill(std::chrono::seconds(10)).code;  // -1: ended by a signal
  result.output = jovkerm.OutputText();
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.lines.push_back(line);
  }
  std::string rm = "rm -rf '" + dir + "'";
  (void)std::system(rm.c_str());
  return result;
}

// "Error" has to begin the line, so the scripts' own REACHED ERROR is not counted. The order of
// the output is kept.
std::vector<std::string> ErrorLines(const ProgramResult& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines)
    if (l.rfind("?", 0) == 0 || l.rfind("Error", 0) == 0 || l == "Interrupted" || l == "Port Closed")
      out.push_back(l);
  return out;
}

test::ChildProcess SpawnProgram(const std::vector<std::string>& argv, const std::string& outputFile) {
  test::ChildOptions how;
  how.output = test::Stream::File(outputFile);
  how.error = test::Stream::Output();
  test::ChildProcess child;
  (void)child.Start(argv, how);  // one that did not start is not Running()
  return child;
}

bool AwaitCKermitServer(const std::string& log) {
  return test::WaitFor([&] { return ReadFile(log).find("Entering server mode") != std::string::npos; },
                       std::chrono::seconds(10));
}

// The child is waited for because until then it would remain as a zombie, whose process number
// still counts as existing. Gives -1 if no child could be made.
int DeadPid() {
  test::ChildProcess child;
  if (!child.Fork([] { return 0; })) return -1;
  child.WaitOrKill(std::chrono::seconds(10));
  return child.Pid();
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's in templ, and a
// failure gives an empty string.
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/jovkermXXXXXX";
  return ::mkdtemp(templ.data()) ? templ : std::string();
}

// A file that cannot be opened gives an empty string, so AwaitCKermitServer can ask again and
// again before the log exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace jov::jovkerm::testing
