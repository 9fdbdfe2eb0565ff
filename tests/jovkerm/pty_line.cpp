#include "jovkerm/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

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

void Pty::HoldSlave() {
  if (held_ < 0) held_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void Pty::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

PtyRelay::PtyRelay(uint32_t bytesPerSecond) : rate_(bytesPerSecond) {
  a_.HoldSlave();
  b_.HoldSlave();
  thread_ = std::thread([this] { Loop(); });
}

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
  const std::string program = std::string(JOV_BIN_DIR) + "/jovkerm";
  std::vector<std::string> args = {program};
  if (options.args)
    args.insert(args.end(), options.args->begin(), options.args->end());
  else
    args.insert(args.end(), {"-F", file, "QUIT"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  for (const std::string& e : options.env) envStrings.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  ProgramResult result;
  if (::pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.stdinFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stdinFd, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return result;
  }
  std::thread helper;
  auto startHelper = [&] {
    if (options.whileRunning && !helper.joinable() &&
        (options.startWhen.empty() || result.output.find(options.startWhen) != std::string::npos))
      helper = std::thread([&] { options.whileRunning(pid); });
  };
  startHelper();
  const uint64_t end = NowUs() + static_cast<uint64_t>(options.timeoutMs) * 1000;
  char buffer[4096];
  bool killed = false;
  for (;;) {
    const uint64_t now = NowUs();
    if (now >= end) {
      ::kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    // Nothing within the time limit: the next turn ends the program.
    if (::poll(&p, 1, static_cast<int>((end - now) / 1000 + 1)) == 0) continue;
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
    startHelper();
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (helper.joinable()) helper.join();
  result.exitCode = killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.lines.push_back(line);
  }
  std::string rm = "rm -rf '" + dir + "'";
  (void)std::system(rm.c_str());
  return result;
}

std::vector<std::string> ErrorLines(const ProgramResult& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines)
    if (l.rfind("?", 0) == 0 || l.rfind("Error", 0) == 0 || l == "Interrupted" || l == "Port Closed")
      out.push_back(l);
  return out;
}

int SpawnProgram(const std::vector<std::string>& argvIn, const std::string& outputFile) {
  std::vector<std::string> args = argvIn;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/jovkermXXXXXX";
  return ::mkdtemp(templ.data()) ? templ : std::string();
}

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
