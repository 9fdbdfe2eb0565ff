// vexsim: a Vexon calculator in Kermit server mode on a pseudo-terminal.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "sim/library.h"
#include "sim/line_server.h"
#include "sim/memory_file.h"
#include "sim/pseudo_terminal.h"
#include "sim/vexsim_options.h"

namespace jov::sim {
namespace {

// Carries signals into the main loop: OnSignal writes to end 1, and Main hands end 0 to the line
// server.
int gSignalPipe[2] = {-1, -1};

// Sends the signal's number as one byte. A handler may only call async-signal-safe functions such
// as write, so the real work waits for the loop in Main.
void OnSignal(int sig) {
  char c = static_cast<char>(sig);
  ssize_t ignored = write(gSignalPipe[1], &c, 1);
  (void)ignored;
}

bool ReadFile(const std::string& path, std::string& text, bool& missing) {
  std::ifstream in(path, std::ios::binary);
  missing = !in;
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

// Written beside the old file and renamed over it: a failed save leaves
// the old memory in place.
bool SaveMemory(Calculator& calc, const std::string& path) {
  std::string temp = path + ".new";
  {
    // The inner block closes the stream before the rename. The flush comes before the test because
    // a full disk may show only when buffered text is written out.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << WriteMemoryFile(calc);
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Parses the file and writes it out again, so what is printed is WriteMemoryFile's form of the
// memory, not the file's own bytes. A damaged file gives a message and status 1.
int Dump(const std::string& path) {
  std::string text;
  bool missing = false;
  if (!ReadFile(path, text, missing)) {
    std::fprintf(stderr, "vexsim: cannot read %s\n", path.c_str());
    return 1;
  }
  Calculator calc;
  std::string error;
  if (!ReadMemoryFile(text, calc, error)) {
    std::fprintf(stderr, "vexsim: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::fputs(WriteMemoryFile(calc).c_str(), stdout);
  return 0;
}

// Returns in the parent only, with fork's result; the child either becomes the command or exits.
pid_t StartCommand(const std::vector<std::string>& command, const std::string& device) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("JOVCOM1", device.c_str(), 1);
  // Main ignores SIGINT before the fork, and an ignored signal stays ignored across exec. Without
  // this line Ctrl+C would not reach the command.
  signal(SIGINT, SIG_DFL);
  std::vector<char*> argv;
  // The pointers borrow from the strings in the command, which live until exec replaces the
  // process. The null pointer ends the list, as execvp requires.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  std::fprintf(stderr, "vexsim: cannot run %s\n", argv[0]);
  // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which would
  // otherwise be flushed twice, the log's included. 127 is the shell's status for a command that
  // cannot be run.
  _exit(127);
}

int Main(int argc, char** argv) {
  VexsimOptions opt;
  std::string error;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kVexsimUsage, stdout);
    return 0;
  }
  if (!ParseVexsimOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "vexsim: %s\n%s", error.c_str(), kVexsimUsage);
    return 2;
  }
  if (!opt.dumpFile.empty()) return Dump(opt.dumpFile);

  Calculator calc;
  Jovxfer library;
  if (opt.library) calc.SetLibrary(&library);
  if (!opt.memoryFile.empty()) {
    std::string text;
    bool missing = false;
    // A missing file is no error: the calculator starts with its initial memory, and the save at
    // the end creates the file.
    if (ReadFile(opt.memoryFile, text, missing)) {
      if (!ReadMemoryFile(text, calc, error)) {
        std::fprintf(stderr, "vexsim: %s: %s\n", opt.memoryFile.c_str(), error.c_str());
        return 2;
      }
    } else if (!missing) {
      std::fprintf(stderr, "vexsim: cannot read %s\n", opt.memoryFile.c_str());
      return 2;
    }
  }
  std::FILE* log = nullptr;
  if (!opt.logFile.empty() && !(log = std::fopen(opt.logFile.c_str(), "w"))) {
    std::fprintf(stderr, "vexsim: cannot write %s\n", opt.logFile.c_str());
    return 2;
  }

  PseudoTerminal pty;
  if (!pty.Open(error) || (!opt.linkPath.empty() && !pty.Link(opt.linkPath, error))) {
    std::fprintf(stderr, "vexsim: %s\n", error.c_str());
    if (log) std::fclose(log);
    return 2;
  }
  // The pipe comes before the handlers that write to it, and the handlers before the fork, so that
  // even a command ending at once is noticed through SIGCHLD.
  if (pipe(gSignalPipe) != 0) return 2;
  platform::HandleSignals({SIGTERM, SIGHUP, SIGCHLD, SIGUSR1}, OnSignal, SA_RESTART);
  // With a command in the foreground, Ctrl+C belongs to it (the Kermit
  // program interrupts a transfer with it); vexsim goes on serving.
  if (opt.command.empty()) {
    platform::HandleSignals({SIGINT}, OnSignal, SA_RESTART);
  } else {
    signal(SIGINT, SIG_IGN);
  }

  pid_t child = -1;
  if (!opt.command.empty()) child = StartCommand(opt.command, pty.Device());

  VexonOptions vexon;
  // Seconds to whole milliseconds: 1.5 becomes 1500.
  vexon.startDelayMs = static_cast<uint64_t>(opt.startDelaySeconds * 1000);
  vexon.longPackets = opt.longPackets;
  vexon.parity = opt.parity;
  LineOptions line;
  line.baud = opt.baud;
  line.noise = opt.noise;
  line.seed = opt.seed;
  LineServer server(pty, calc, vexon, line, log);

  int status = 0;
  for (;;) {
    int sig = server.Run(gSignalPipe[0]);
    if (sig == SIGUSR1) {
      server.PressStart();
      continue;
    }
    if (sig == SIGCHLD) {
      int wstatus = 0;
      // SIGCHLD also comes when a child merely stops. WNOHANG then returns 0 instead of blocking,
      // and serving goes on.
      if (child > 0 && waitpid(child, &wstatus, WNOHANG) == child) {
        // The command's own status is passed on: exit 3 gives 3, death by signal 9 gives 137, as a
        // shell reports it.
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        break;
      }
      continue;
    }
    // Any other result of Run ends the serving. A command still running is terminated and waited
    // for before the memory is saved.
    if (child > 0) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    break;
  }
  if (!opt.memoryFile.empty() && !SaveMemory(calc, opt.memoryFile)) {
    std::fprintf(stderr, "vexsim: cannot save the memory in %s\n", opt.memoryFile.c_str());
    // A failed save turns success into 1, but a command's own failure status is kept.
    status = status == 0 ? 1 : status;
  }
  if (log) std::fclose(log);
  return status;
}

}  // namespace
}  // namespace jov::sim

int main(int argc, char** argv) { return jov::sim::Main(argc, argv); }
