/*
 * Finds host programs for DOS names, spawns them and waits for them. RunProgram resolves the name,
 * prepares output, directory, arguments and environment, spawns the child and loops until it is
 * reaped or waitpid fails. Meanwhile g_running holds the child's number, which OnTermination and
 * EndRunningProgram use to signal it, and g_termination keeps later runs from starting. Piped
 * commands take a separate path without g_running: the caller closes the input and then calls
 * WaitForPipedCommand.
 */
#include "platform/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/safe_open.h"
#include "platform/signals.h"

extern char** environ;

namespace jov::platform {
namespace {

bool IsRegularFile(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LastComponent(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return CanonicalDosName(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool IsExecutableFile(const std::string& host) { return IsRegularFile(host) && access(host.c_str(), X_OK) == 0; }

// A host command: a path as it is, a bare name along the PATH.
std::string FindHostCommand(std::string_view command) {
  if (command.empty()) return {};
  if (command.find('/') != std::string_view::npos) return std::string(command);
  const std::string path = GetEnvironment("PATH").value_or("/usr/bin:/bin");
  // The start may equal the size, so that an empty last entry still counts: for "/bin:" the rounds
  // give "/bin" and then ".", and start becomes 6, past the size of 5. An empty entry means the
  // current directory.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string directory = end > start ? path.substr(start, end - start) : ".";
    const std::string candidate = directory + "/" + std::string(command);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// The host file of a DOS program name, or empty when there is none.
std::string FindDosProgram(const FileSystem& fs, std::string_view program) {
  std::string host;
  bool exists = false;
  if (!Failed(fs.HostPathOf(program, host, exists)) && exists && IsRegularFile(host)) return host;
  const std::string name = LastComponent(program);
  if (name.ends_with(".EXE") || name.ends_with(".COM")) {
    const std::string_view bare = program.substr(0, program.size() - 4);
    if (!Failed(fs.HostPathOf(bare, host, exists)) && exists && IsRegularFile(host)) return host;
  }
  // Only a bare COMMAND.COM falls back to the shell; with a drive or directory in front it stays
  // not found.
  if (name == "COMMAND.COM" && program.find_first_of("\\/:") == std::string_view::npos) {
    const std::optional<std::string> shell = GetEnvironment("SHELL");
    return shell && !shell->empty() ? *shell : std::string("/bin/sh");
  }
  return {};
}

std::string FindProgram(const FileSystem& fs, const ProgramRun& run) {
  std::string host = FindDosProgram(fs, run.program);
  if (host.empty() && run.hostCommand) host = FindHostCommand(run.program);
  return host;
}

RunOutcome OutcomeOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return RunOutcome::NotFound;
    case EACCES:
    case ENOEXEC:
    case EPERM:
    case EISDIR:
    case ELOOP:
      return RunOutcome::NotExecutable;
    case ENOMEM:
    case EAGAIN:
      return RunOutcome::OutOfMemory;
    case E2BIG:
      return RunOutcome::ArgumentsTooLong;
    default:
      return RunOutcome::SystemError;
  }
}

// The spawn attributes and file actions of one run, released in any case.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The environment of the child: Jovix's own, with every drive Jovix maps
// (its hidden ones too) when the child would otherwise not know them.
std::vector<std::string> ChildEnvironment(const FileSystem& fs) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The inherited entry is left out so that the child finds one JOVDRIVES, the one appended
    // below.
    if (std::string_view(*entry).starts_with("JOVDRIVES=")) continue;
    entries.emplace_back(*entry);
  }
  entries.push_back("JOVDRIVES=" + fs.DriveMapText());
  return entries;
}

// A child's handle to wait on for a moment at a time, so that a watched
// child is looked at a hundred times a second and no more.
class ChildHandle {
 public:
  // The descriptor becomes readable when the child ends, which cuts WaitBriefly short. It is -1
  // for a negative child or when the system call fails, and WaitBriefly then just sleeps its 10
  // ms.
  explicit ChildHandle(pid_t child) : fd_(child < 0 ? -1 : static_cast<int>(::syscall(SYS_pidfd_open, child, 0))) {}
  ~ChildHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChildHandle(const ChildHandle&) = delete;
  ChildHandle& operator=(const ChildHandle&) = delete;

  void WaitBriefly() const {
    constexpr int kWaitMs = 10;
    if (fd_ < 0) {
      ::poll(nullptr, 0, kWaitMs);
      return;
    }
    pollfd ended{fd_, POLLIN, 0};
    ::poll(&ended, 1, kWaitMs);
  }

 private:
  int fd_;
};

// The child RunProgram waits for, 0 while there is none; the signal
// handler of EndProgramsOnTermination reads it.
volatile std::sig_atomic_t g_running = 0;
volatile std::sig_atomic_t g_termination = 0;

void OnTermination(int sig) {
  // The signal is noted first, so that RunProgram refuses later runs. With a child running, the
  // handler only passes on SIGTERM, for a hang-up too, and returns; the wait loop then goes on
  // until the child has ended.
  g_termination = sig;
  const pid_t child = g_running;
  if (child > 0) {
    ::kill(child, SIGTERM);
    return;
  }
  // Nothing to end first: the signal ends Jovix at once, as it would
  // without this handler (a wait for a key included).
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Clears g_running however the wait ends.
struct RunningChildForgotten {
  RunningChildForgotten() = default;
  // A reaped child's number can be given to another process, so it must not stay here for a later
  // signal to use.
  ~RunningChildForgotten() { g_running = 0; }
  RunningChildForgotten(const RunningChildForgotten&) = delete;
  RunningChildForgotten& operator=(const RunningChildForgotten&) = delete;
};

}  // namespace

void EndProgramsOnTermination() { HandleSignals({SIGTERM, SIGHUP}, OnTermination, 0); }

int TerminationNoted() { return g_termination; }

void EndRunningProgram() {
  const pid_t child = g_running;
  if (child <= 0) return;
  // 300 waits of at most 10 ms give the child about three seconds before SIGKILL.
  constexpr int kGraceWaits = 300;  // of 10 ms
  const ChildHandle handle(child);
  ::kill(child, SIGTERM);
  for (int wait = 0; wait < kGraceWaits; ++wait) {
    const pid_t ended = waitpid(child, nullptr, WNOHANG);
    // An error other than EINTR, such as ECHILD, means there is no child left to wait for, so it
    // ends the wait as a reaped child does.
    if (ended == child || (ended < 0 && errno != EINTR)) {
      g_running = 0;
      return;
    }
    handle.WaitBriefly();
  }
  ::kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  g_running = 0;
}

bool StartPipedCommand(const std::vector<std::string>& words, PipedCommand& started) {
  if (words.empty()) return false;
  int ends[2];
  // Both ends close on exec, so the command holds only the copy that dup2 puts on its standard
  // input. If it kept the writing end, it would never see the end of its input.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(&setup.actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The actions run in the order they were added: standard error copies standard output after that
  // has become the null device.
  posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
  ::close(ends[0]);
  // posix_spawnp returns the error number itself. The reading end is closed by now in either case,
  // so that a write fails once the command has gone instead of filling the pipe.
  if (error != 0) {
    ::close(ends[1]);
    return false;
  }
  started.pid = child;
  started.input = ends[1];
  return true;
}

bool WaitForPipedCommand(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string CommandProcessorName() {
  const std::optional<std::string> comspec = GetEnvironment("COMSPEC");
  return comspec && !comspec->empty() ? *comspec : std::string("COMMAND.COM");
}

bool DosProgramExists(const FileSystem& fs, std::string_view program) { return !FindDosProgram(fs, program).empty(); }

RunResult RunProgram(const FileSystem& fs, const ProgramRun& run) {
  RunResult result;
  const std::string host = FindProgram(fs, run);
  if (host.empty()) {
    result.outcome = RunOutcome::NotFound;
    result.systemError = ENOENT;
    return result;
  }

  // A signal noted by OnTermination blocks this and later runs, since g_termination is not set
  // back to 0.
  if (g_termination != 0) {
    result.outcome = RunOutcome::SystemError;
    result.systemError = EINTR;
    return result;
  }
  SpawnSetup setup;
  int outputFd = -1;
  if (!run.standardOutput.empty()) {
    std::string outputHost;
    bool exists = false;
    result.outputStatus = fs.HostPathOf(run.standardOutput, outputHost, exists);
    // The file is opened here and not in the child, so a refusal is reported in outputStatus
    // before anything starts. The descriptor closes on exec, while the copies made by dup2 stay
    // open in the child.
    if (!Failed(result.outputStatus)) outputFd = OpenForWritingSafely(outputHost, result.outputStatus);
    if (outputFd < 0) {
      result.outcome = RunOutcome::OutputNotOpened;
      return result;
    }
    posix_spawn_file_actions_adddup2(&setup.actions, outputFd, STDOUT_FILENO);
    if (run.keepOffTerminal) posix_spawn_file_actions_adddup2(&setup.actions, outputFd, STDERR_FILENO);
  }
  if (run.keepOffTerminal) posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string here;
  bool hereExists = false;
  if (!Failed(fs.HostPathOf(".", here, hereExists)) && hereExists) {
    posix_spawn_file_actions_addchdir_np(&setup.actions, here.c_str());
  }
  // Ignored signals stay ignored across exec. SignalsIgnored below ignores these two in Jovix
  // before the spawn, so the child is set back to their default action; otherwise Ctrl+C would not
  // end it.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> words;
  words.reserve(run.arguments.size() + 1);
  words.push_back(host);
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  // The pointers in argv lead into the strings of words, so words must not change from here until
  // the spawn. The same holds for envp and environment.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  std::vector<char*> envp;
  if (fs.HasHiddenDrives()) {
    environment = ChildEnvironment(fs);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  // Ctrl+C and Ctrl+\ are for the child, as with system().
  const SignalsIgnored quiet({SIGINT, SIGQUIT});
  pid_t child = 0;
  int error = 0;
  {
    // A hang-up or termination while the child starts waits until it can
    // find the child; the child starts with the signals as they were.
    const SignalsHeld held({SIGTERM, SIGHUP});
    // The mask to restore is known only once held exists, so this attribute is set here and not
    // with the others above.
    posix_spawnattr_setsigmask(&setup.attributes, &held.before());
    error = posix_spawn(&child, host.c_str(), &setup.actions, &setup.attributes, argv.data(),
                        envp.empty() ? environ : envp.data());
    if (error == 0) g_running = child;
  }
  if (outputFd >= 0) ::close(outputFd);
  if (error != 0) {
    result.outcome = OutcomeOfErrno(error);
    result.systemError = error;
    return result;
  }
  int status = 0;
  bool interrupted = false;
  const RunningChildForgotten forgotten;
  const ChildHandle handle(run.watch ? child : -1);
  for (;;) {
    // With a watch, waitpid returns 0 while the child runs; without one it blocks. The branch for
    // 0 is therefore entered only when run.watch holds a function.
    const pid_t ended = waitpid(child, &status, run.watch ? WNOHANG : 0);
    if (ended == child) break;
    if (ended == 0) {
      handle.WaitBriefly();
      // The watch goes on after the interrupt (it reads on for its screen).
      if (run.watch() && !interrupted) {
        ::kill(child, run.stopSignal);
        interrupted = true;
      }
      continue;
    }
    if (errno != EINTR) {
      result.outcome = RunOutcome::SystemError;
      result.systemError = errno;
      return result;
    }
  }
  // A child ended by SIGINT, signal 2, gives 130.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace jov::platform
