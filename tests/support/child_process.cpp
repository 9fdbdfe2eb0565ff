/*
 * Runs a program or a function in a forked child, collects what it writes and finds out how it
 * ended. Start and Fork fill a Plan, and Launch sets up the streams, forks and waits until the
 * child has got past its setup. Feed only queues input; Read sends it in pieces between its reads,
 * so neither side waits for the other with a full pipe. ReadToEnd and ReadToExit repeat Read up to
 * a deadline. Ended and Kill collect the child's status and keep it in exit_, and Release ends
 * whatever is left.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

#include "support/wait_for.h"

extern char** environ;

namespace jov::test {
namespace {

using Clock = std::chrono::steady_clock;

// Builds the null-terminated array that execve takes. The pointers lead into the given strings,
// which must therefore outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// What execvp would run, looked up before the fork: the child may only make
// calls that are safe in a copy of a process with threads.
std::string FindProgram(const std::string& name) {
  // A name with a slash is a path already and is not searched for. A path that does not exist is
  // thus found out only by the exec in the child.
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry in PATH stands for the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Resetting the variable to -1 makes a second call do nothing, so cleanup paths may overlap
// without closing a number that has since been given out again.
void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A test writing to a child that has gone gets EPIPE instead of the signal
// that would end the whole test.
void IgnoreBrokenPipes() {
  // The initialiser of a static local runs once, so the signal is set at the first call and later
  // calls cost nothing.
  static const bool ignored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)ignored;
}

// In the child, before its program runs or its body is called. Only calls
// that are safe after a fork of a process with threads.
[[noreturn]] void FailInChild(int report) {
  // Saved before write can change it. The parent reads this number from the report pipe and turns
  // it into the error text. _exit then skips the exit handlers and stream buffers copied from the
  // test.
  const int error = errno;
  (void)!::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

// All three streams share one terminal, since Launch opens a pseudo-terminal only for the first
// that asks.
ChildOptions OnTerminal() {
  ChildOptions options;
  options.input = options.output = options.error = Stream::Terminal();
  return options;
}

// Takes the test's own environment and lets the changes win. An empty value sets the variable to
// an empty string; it does not remove it.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    // Only the first = separates, so A=B=C gives the name A and the value B=C. An entry without
    // one is left out.
    const size_t eq = entry.find('=');
    if (eq != std::string_view::npos) merged[std::string(entry.substr(0, eq))] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : changes) merged[name] = value;
  std::vector<std::string> environment;
  for (const auto& [name, value] : merged) environment.push_back(name + "=" + value);
  return environment;
}

// What runs in the child once its streams are in place.
struct ChildProcess::Plan {
  std::string program;  // empty: body
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  // Borrowed from the caller of Fork and not kept after Launch returns.
  const std::function<int()>* body = nullptr;
};

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options, std::string* error) {
  Plan plan;
  plan.argv = argv;
  // The search uses the PATH of the test process, even when the options give the child another
  // environment.
  plan.program = argv.empty() ? std::string() : FindProgram(argv[0]);
  if (plan.program.empty()) {
    if (error) *error = (argv.empty() ? std::string("no program") : argv[0]) + ": not found";
    return false;
  }
  plan.environment = options.environment ? *options.environment : EnvironmentWith({});
  return Launch(plan, options, error);
}

// Leaves program, argv and environment empty: the body runs in the copied process and sees the
// test's own environment.
bool ChildProcess::Fork(const std::function<int()>& body, const ChildOptions& options, std::string* error) {
  Plan plan;
  plan.body = &body;
  return Launch(plan, options, error);
}

// Works in stages: open each stream's descriptors, prepare the argument arrays, fork, and wait on
// the report pipe. The members are set only at the very end, so after a failure the object holds
// no child. On failure the function returns false and writes the reason to error, if one was
// given.
bool ChildProcess::Launch(const Plan& plan, const ChildOptions& options, std::string* error) {
  // A child from an earlier start is killed and its texts are cleared, so one object can be used
  // again.
  Release();
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  const std::array<const Stream*, 3> streams = {&options.input, &options.output, &options.error};
  // Descriptors made here: the child's ends (given to it as 0, 1 and 2) and
  // the test's; both are closed at exec, the child's here after the fork.
  std::array<int, 3> childEnd = {-1, -1, -1};
  std::array<int, 3> testEnd = {-1, -1, -1};
  auto closeAll = [&] {
    for (int& fd : childEnd) CloseIfOpen(fd);
    for (int& fd : testEnd) CloseIfOpen(fd);
  };
  int master = -1;
  char slave[128] = {};
  for (size_t i = 0; i < streams.size(); ++i) {
    const Stream& s = *streams[i];
    // Only the first Terminal stream comes in here. Later ones match no branch and keep -1 in
    // childEnd; the child gives them the same terminal.
    if (s.kind == Stream::Kind::Terminal && master < 0) {
      // O_NOCTTY keeps the new terminal from becoming the controlling one of the test itself.
      master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
          ::ptsname_r(master, slave, sizeof slave) != 0) {
        CloseIfOpen(master);
        closeAll();
        return fail("pseudo-terminal");
      }
      // Set before the fork, so the child finds the right size at its first question.
      if (options.rows > 0 && options.columns > 0) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(options.rows);
        size.ws_col = static_cast<unsigned short>(options.columns);
        ::ioctl(master, TIOCSWINSZ, &size);
      }
    } else if (s.kind == Stream::Kind::Pipe) {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) {
        CloseIfOpen(master);
        closeAll();
        return fail("pipe");
      }
      // pipe2 puts the reading end first. Stream 0 is the child's input, so the child gets the
      // reading end there and the writing end for streams 1 and 2.
      childEnd[i] = i == 0 ? ends[0] : ends[1];
      testEnd[i] = i == 0 ? ends[1] : ends[0];
    } else if (s.kind == Stream::Kind::Null || s.kind == Stream::Kind::File) {
      const char* path = s.kind == Stream::Kind::Null ? "/dev/null" : s.path.c_str();
      const int flags = i == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
      // Opened by the test and not by the child, so a relative path starts from the test's
      // directory, whatever options.directory says.
      childEnd[i] = ::open(path, flags | O_CLOEXEC, 0644);
      if (childEnd[i] < 0) {
        CloseIfOpen(master);
        closeAll();
        return fail(path);
      }
    }
  }
  // Carries an errno from the child. A successful exec closes the child's writing end through
  // O_CLOEXEC, so the parent reads the end of the pipe; a failure before that sends one int.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    CloseIfOpen(master);
    closeAll();
    return fail("pipe");
  }
  // Copies, because execve wants pointers to characters that are not const. They are made before
  // the fork, as allocating memory in the child could hang on a lock held by another thread.
  std::vector<std::string> argvStrings = plan.argv;
  std::vector<std::string> environmentStrings = plan.environment;
  const std::vector<char*> argv = Pointers(argvStrings);
  const std::vector<char*> envp = Pointers(environmentStrings);

  const pid_t pid = ::fork();
  if (pid < 0) {
    CloseIfOpen(master);
    closeAll();
    ::close(report[0]);
    ::close(report[1]);
    return fail("fork");
  }
  if (pid == 0) {
    // A program starts as from a shell, whatever the test ignores.
    struct sigaction defaults{};
    // An ignored signal stays ignored across exec, and IgnoreBrokenPipes may have run for an
    // earlier child.
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaults, nullptr);
    int terminal = -1;
    if (master >= 0) {
      // A new session whose first terminal opened becomes its controlling one.
      if (::setsid() < 0) FailInChild(report[1]);
      terminal = ::open(slave, O_RDWR);
      if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) FailInChild(report[1]);
    }
    // Each source above 2 first, so that placing one cannot close another.
    std::array<int, 3> source = {-1, -1, -1};
    for (size_t i = 0; i < streams.size(); ++i) {
      const Stream& s = *streams[i];
      const int from = s.kind == Stream::Kind::Terminal     ? terminal
                       : s.kind == Stream::Kind::Descriptor ? s.fd
                                                            : childEnd[i];
      // Duplicates to the lowest free number from 3 up. If the test's own descriptor for the
      // child's output were 0, say, placing the input there would otherwise replace it before its
      // turn. These copies close at exec, while those made by dup2 stay open.
      if (from >= 0 && (source[i] = ::fcntl(from, F_DUPFD_CLOEXEC, 3)) < 0) FailInChild(report[1]);
    }
    for (int target = 0; target < 3; ++target) {
      if (source[target] >= 0 && ::dup2(source[target], target) < 0) FailInChild(report[1]);
      // Joins a stream to standard output. Targets go upward, so 1 is already in its final place
      // when 2 is made a copy of it.
      if (streams[target]->kind == Stream::Kind::Output && ::dup2(STDOUT_FILENO, target) < 0) FailInChild(report[1]);
    }
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) FailInChild(report[1]);
    if (plan.body == nullptr) {
      ::execve(plan.program.c_str(), argv.data(), envp.data());
      FailInChild(report[1]);
    }
    // No exec closes them for the body.
    for (int* fds : {source.data(), childEnd.data(), testEnd.data()})
      for (int i = 0; i < 3; ++i) CloseIfOpen(fds[i]);
    if (terminal > 2) ::close(terminal);
    CloseIfOpen(master);
    ::close(report[0]);
    ::close(report[1]);
    ::_exit((*plan.body)());
  }
  // While the parent held a writing end, the child's output would not come to an end, and the read
  // below would wait for ever on its own copy of the report pipe.
  for (int& fd : childEnd) CloseIfOpen(fd);
  ::close(report[1]);
  int childError = 0;
  ssize_t got;
  // Blocks until the child's exec succeeds, its body is about to run, or an error arrives. A
  // launch reported as good has therefore passed its setup.
  while ((got = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  // The child is exiting on its own, so it is collected here and no zombie stays behind.
  if (got == static_cast<ssize_t>(sizeof childError)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    CloseIfOpen(master);
    closeAll();
    // Puts back the child's reason for fail, since the calls above may have changed errno.
    errno = childError;
    return fail(plan.body ? std::string("child") : plan.argv[0]);
  }
  pid_ = pid;
  input_ = testEnd[0];
  output_ = testEnd[1];
  error_ = testEnd[2];
  terminal_ = master;
  outputOpen_ = output_ >= 0;
  errorOpen_ = error_ >= 0;
  terminalOpen_ = terminal_ >= 0;
  // Needed only with an input pipe, the one whose reader may go away while the test writes.
  if (input_ >= 0) IgnoreBrokenPipes();
  return true;
}

ChildProcess::~ChildProcess() { Release(); }

// Builds on the assignment, which calls Release first. The members must therefore already have
// their values for no child and no open descriptor.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this == &other) return *this;
  // A child this object still has is killed before the other's is taken over.
  Release();
  // Each exchange leaves the other object without child or descriptors, so its destructor neither
  // kills nor closes what was handed over.
  pid_ = std::exchange(other.pid_, -1);
  exit_ = std::exchange(other.exit_, std::nullopt);
  input_ = std::exchange(other.input_, -1);
  output_ = std::exchange(other.output_, -1);
  error_ = std::exchange(other.error_, -1);
  terminal_ = std::exchange(other.terminal_, -1);
  outputOpen_ = std::exchange(other.outputOpen_, false);
  errorOpen_ = std::exchange(other.errorOpen_, false);
  terminalOpen_ = std::exchange(other.terminalOpen_, false);
  feeding_ = std::exchange(other.feeding_, false);
  pending_ = std::exchange(other.pending_, {});
  outputText_ = std::exchange(other.outputText_, {});
  errorText_ = std::exchange(other.errorText_, {});
  return *this;
}

void ChildProcess::Release() {
  // Kill also waits for the child, so it must come before pid_ is forgotten.
  if (Running()) Kill();
  CloseInput();
  CloseIfOpen(output_);
  CloseIfOpen(error_);
  CloseTerminal();
  pid_ = -1;
  exit_.reset();
  outputOpen_ = errorOpen_ = terminalOpen_ = false;
  outputText_.clear();
  errorText_.clear();
}

// Gives the child the end of its input. Text that was queued and not yet sent is dropped.
void ChildProcess::CloseInput() {
  CloseIfOpen(input_);
  feeding_ = false;
  pending_.clear();
}

void ChildProcess::CloseTerminal() {
  CloseIfOpen(terminal_);
  terminalOpen_ = false;
}

// Sends nothing itself; the text goes out in later calls of Read, which close the pipe after the
// last byte. An empty input closes it at once, so the child sees the end straight away.
void ChildProcess::Feed(std::string input) {
  pending_ = std::move(input);
  feeding_ = input_ >= 0;
  if (pending_.empty()) CloseInput();
}

// Does one round: waits for something to happen, reads at most one buffer from each ready stream
// and writes at most one piece of input. False means that no output is open any more. True may
// also mean that the time ran out with nothing read.
bool ChildProcess::Read(std::chrono::milliseconds within) {
  struct Source {
    int fd;
    bool* open;
    std::string* text;
  };
  // The terminal adds to the same text as standard output, since what a child writes to a terminal
  // arrives as one stream.
  Source sources[3] = {{output_, &outputOpen_, &outputText_},
                       {error_, &errorOpen_, &errorText_},
                       {terminal_, &terminalOpen_, &outputText_}};
  pollfd polled[4];
  Source* polledSource[4] = {};
  nfds_t count = 0;
  for (Source& s : sources) {
    if (!*s.open) continue;
    // Closed streams are skipped, so this array records which stream stands at each place in
    // polled.
    polledSource[count] = &s;
    polled[count++] = {s.fd, POLLIN, 0};
  }
  if (count == 0) return false;
  // The input pipe, if polled, comes after all the outputs at this index and has no entry in
  // polledSource.
  const nfds_t inputAt = count;
  if (feeding_) polled[count++] = {input_, POLLOUT, 0};
  // A timeout and an interrupted poll both count as not finished, and callers go by their own
  // deadline.
  if (::poll(polled, count, static_cast<int>(within.count())) <= 0) return true;
  for (nfds_t i = 0; i < inputAt; ++i) {
    // A hang-up can come without POLLIN, and the read is still needed to see the end and mark the
    // stream closed.
    if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
    Source& s = *polledSource[i];
    char buffer[8192];
    const ssize_t got = ::read(s.fd, buffer, sizeof buffer);
    if (got > 0) {
      s.text->append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      *s.open = false;  // its end; a terminal says EIO once the child's side is all closed
    }
  }
  if (feeding_ && (polled[inputAt].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL))) {
    // A pipe that polls writable takes PIPE_BUF bytes without blocking; more
    // could wait for a child that itself waits for its output to be read.
    const ssize_t put = ::write(input_, pending_.data(), std::min<size_t>(pending_.size(), PIPE_BUF));
    if (put > 0) pending_.erase(0, static_cast<size_t>(put));
    // Closes after the last byte, and also when the child no longer reads, so that the rest is not
    // tried again in each round.
    if (pending_.empty() || (put < 0 && errno != EAGAIN && errno != EINTR)) CloseInput();
  }
  return outputOpen_ || errorOpen_ || terminalOpen_;
}

// Returns true once all outputs have ended, false if one is still open at the deadline. The time
// left is worked out anew in each round, so a child that writes a little at a time cannot extend
// it.
bool ChildProcess::ReadToEnd(std::chrono::milliseconds within) {
  const auto deadline = Clock::now() + within;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return !(outputOpen_ || errorOpen_ || terminalOpen_);
    if (!Read(left)) return true;
  }
}

// One deadline covers both steps: with 5 seconds allowed and output that ends after 3, the child
// has 2 left to exit.
ExitStatus ChildProcess::ReadToExit(std::chrono::milliseconds within) {
  const auto deadline = Clock::now() + within;
  // Output can stay open after the child has ended, when a process it started still holds it. Kill
  // then still returns the child's own status, as a signal does not change how an ended process
  // exited.
  if (!ReadToEnd(within)) return Kill();
  return WaitOrKill(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

void ChildProcess::Signal(int signal) const {
  // Once a child has been collected, the system may give its number to another process, so no
  // signal is sent then.
  if (Running()) ::kill(pid_, signal);
}

// Splits the raw status: a child that calls exit(2) gets the code 2 and no signal, one ended by
// SIGKILL gets the signal and no code.
void ChildProcess::Reap(int waitStatus) {
  ExitStatus status;
  status.waitStatus = waitStatus;
  if (WIFEXITED(waitStatus)) status.code = WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) status.signal = WTERMSIG(waitStatus);
  exit_ = status;
}

bool ChildProcess::Ended() {
  if (!Running()) return true;
  int status = 0;
  // Returns at once, with 0 while the child still runs. In that case exit_ stays empty and the
  // answer is false.
  const pid_t got = ::waitpid(pid_, &status, WNOHANG);
  if (got == pid_) {
    Reap(status);
  } else if (got < 0 && errno != EINTR) {
    exit_ = ExitStatus{};  // reaped by someone else: how it ended is not known
  }
  return exit_.has_value();
}

std::optional<ExitStatus> ChildProcess::WaitFor(std::chrono::milliseconds within) {
  // Written with its full name because the member function of the same name hides the free one
  // here.
  if (!jov::test::WaitFor([this] { return Ended(); }, within)) return std::nullopt;
  return exit_;
}

ExitStatus ChildProcess::WaitOrKill(std::chrono::milliseconds within) {
  if (const auto status = WaitFor(within)) return *status;
  return Kill();
}

// Asks with the given signal first, and uses SIGKILL only if the child is still there after the
// grace period.
ExitStatus ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
  Signal(signal);
  return WaitOrKill(grace);
}

ExitStatus ChildProcess::Kill() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    pid_t got;
    // Waits without a time limit, as SIGKILL cannot be caught or ignored. An interrupted wait is
    // repeated so that the child does not stay uncollected.
    while ((got = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got == pid_)
      Reap(status);
    else
      exit_ = ExitStatus{};
  }
  // For a child that ended earlier this is the status kept then; for an object that has no child
  // it is an empty one.
  return exit_.value_or(ExitStatus{});
}

}  // namespace jov::test
