#pragma once
// A child process of a test: a program, or a function of the test run in a
// copy of the test process, with each standard stream on a pipe, a file, a
// descriptor of the test or a pseudo-terminal of its own. Every wait has a
// deadline, and a child still running when its owner goes is killed and
// reaped, so that a failed test leaves no process behind.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jov::test {

// Where one standard stream of the child goes.
struct Stream {
  enum class Kind {
    Inherit,     // the test's own
    Null,        // /dev/null
    Pipe,        // a pipe; the test keeps the other end
    Descriptor,  // a descriptor of the test (which still owns it)
    File,        // a file: read, or written from empty
    Terminal,    // the child's pseudo-terminal, its controlling terminal
    Output,      // standard error only: wherever standard output goes
  };
  Kind kind = Kind::Inherit;
  int fd = -1;       // Descriptor
  std::string path;  // File

  static Stream Inherit() { return Stream(Kind::Inherit); }
  static Stream Null() { return Stream(Kind::Null); }
  static Stream Pipe() { return Stream(Kind::Pipe); }
  static Stream Of(int descriptor) { return Stream(Kind::Descriptor, descriptor); }
  static Stream File(std::string name) { return Stream(Kind::File, -1, std::move(name)); }
  static Stream Terminal() { return Stream(Kind::Terminal); }
  static Stream Output() { return Stream(Kind::Output); }

 private:
  explicit Stream(Kind k, int descriptor = -1, std::string name = {})
      : kind(k), fd(descriptor), path(std::move(name)) {}
};

struct ChildOptions {
  Stream input = Stream::Null();
  Stream output = Stream::Inherit();
  Stream error = Stream::Inherit();
  // The pseudo-terminal's size; 0: as a new one is made.
  int rows = 0;
  int columns = 0;
  std::string directory;  // where the child starts; empty: the test's
  // The child's whole environment ("NAME=value" each); none: the test's.
  std::optional<std::vector<std::string>> environment;
};

// All three streams on the child's own pseudo-terminal.
ChildOptions OnTerminal();

// The test's environment with `changes` made (entries added or replaced).
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes);

// How a child ended.
struct ExitStatus {
  int code = -1;       // its exit status; -1 when a signal ended it
  int signal = 0;      // the signal that ended it, or 0
  int waitStatus = 0;  // as waitpid gave it
  // As a shell gives it: the exit status, or 128 + the signal.
  int ShellStatus() const { return signal != 0 ? 128 + signal : code; }
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (a path, or a name looked up on PATH) with the rest of
  // argv as its arguments; false, with the reason in `error`, when it cannot
  // start (nothing runs then).
  bool Start(const std::vector<std::string>& argv, const ChildOptions& options = {}, std::string* error = nullptr);
  // Runs `body` in a copy of the test process; what it returns is the exit
  // status. The copy holds every descriptor the test had open.
  bool Fork(const std::function<int()>& body, const ChildOptions& options = {}, std::string* error = nullptr);

  pid_t Pid() const { return pid_; }  // also once it has been reaped; -1: never started
  bool Running() const { return pid_ > 0 && !exit_; }  // started and not yet seen to end
  // The test's ends of the child's pipes and terminal; -1 when there is none.
  int InputFd() const { return input_; }
  int OutputFd() const { return output_; }
  int ErrorFd() const { return error_; }
  int TerminalFd() const { return terminal_; }
  void CloseInput();
  // The terminal goes away: the child's side hangs up.
  void CloseTerminal();

  // --- standard streams while it runs
  // Gives the child `input` on its standard input pipe as it takes it
  // (during Read), then closes the pipe.
  void Feed(std::string input);
  // Waits at most `within` for the child to write (or to take input) and
  // reads what there is; false once its output pipes and terminal are all
  // at their end (or when it has none).
  bool Read(std::chrono::milliseconds within);
  // Reads until they are; false when they are not within `within`.
  bool ReadToEnd(std::chrono::milliseconds within);
  // Reads to their end and waits for the child to end, both within
  // `within`; kills it at the deadline.
  ExitStatus ReadToExit(std::chrono::milliseconds within);
  // What was read: from standard output (or the terminal), and from
  // standard error.
  const std::string& OutputText() const { return outputText_; }
  const std::string& ErrorText() const { return errorText_; }

  // --- its end
  void Signal(int signal) const;
  // Whether it has ended, without waiting.
  bool Ended();
  // Waits at most `within` for it to end.
  std::optional<ExitStatus> WaitFor(std::chrono::milliseconds within);
  // Waits at most `within`, then kills it.
  ExitStatus WaitOrKill(std::chrono::milliseconds within);
  // Sends `signal` and waits for it to end; killed when it does not within
  // `grace`.
  ExitStatus Stop(int signal, std::chrono::milliseconds grace = std::chrono::seconds(30));
  ExitStatus Kill();
  // How it ended, once that has been seen.
  const std::optional<ExitStatus>& Exit() const { return exit_; }

 private:
  struct Plan;
  bool Launch(const Plan& plan, const ChildOptions& options, std::string* error);
  void Reap(int waitStatus);
  void Release();

  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  int terminal_ = -1;
  bool outputOpen_ = false;
  bool errorOpen_ = false;
  bool terminalOpen_ = false;
  bool feeding_ = false;
  std::string pending_;
  std::string outputText_;
  std::string errorText_;
};

}  // namespace jov::test
