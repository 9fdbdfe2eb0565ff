#pragma once
// Running a program and waiting for it, as DOS runs a child.
//
// The program is named by a DOS path and found by the DOS rules: the exact
// name first, then the name without an .EXE or .COM extension (JOVKERM.EXE
// in the utilities directory is the `jovkerm` binary). There is no search
// along the PATH. COMMAND.COM, where no such file exists, is the user's shell
// ($SHELL, else /bin/sh). The child starts in the current directory of the
// current drive and inherits the environment (JOVDRIVES included, with
// Jovix's hidden drives added), so it maps DOS paths as Jovix does.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_fs.h"

namespace jov::platform {

struct ProgramRun {
  std::string program;                 // DOS path of the program
  std::vector<std::string> arguments;  // after the program's own name
  // DOS path of a file that receives the child's standard output (created or
  // truncated as a working file, see DosFile::Mode::WriteSafe); empty: the
  // child writes where Jovix does. Jovix's own output is never redirected.
  std::string standardOutput;
  // The program may also be a host command, as the user's own tools are
  // named: a host path, or a bare name found along the PATH, where no DOS
  // program of that name exists.
  bool hostCommand = false;
  // Leaves the terminal to Jovix: standard input from the null device and,
  // with an output file, standard error into it too.
  bool keepOffTerminal = false;
  // Asked again and again while the child runs, also after it said stop;
  // it paces the wait (a watch waits briefly for input itself). True sends
  // the child `stopSignal` once.
  std::function<bool()> watch{};
  int stopSignal = SIGINT;  // as Ctrl+C would

};

enum class RunOutcome {
  Exited,            // the program ran; exitStatus holds its result
  NotFound,          // no such program
  NotExecutable,     // a file that cannot be run
  OutOfMemory,       // too little memory to start it
  ArgumentsTooLong,  // the argument list is too long
  OutputNotOpened,   // the standard output file could not be created
  SystemError,       // any other failure; systemError holds the host's number
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Exited;
  int exitStatus = 0;   // 0 to 255, or 128 + the signal that ended the child
  int systemError = 0;  // the host's error number when the program did not run
  DosStatus outputStatus = DosStatus::Ok;  // why the output file was refused
};

// The program is there to be run by its DOS name (the exact name, or
// without its .EXE or .COM extension).
bool DosProgramExists(const FileSystem& fs, std::string_view program);

// Runs the program and waits for it. Meanwhile Ctrl+C and Ctrl+\ reach only
// the child (Jovix ignores them for the time), as with a DOS child.
RunResult RunProgram(const FileSystem& fs, const ProgramRun& run);

// For a Jovix that ends at once (hung up on, terminated) while RunProgram
// waits, called from inside the wait: the program gets SIGTERM (a Kermit
// program then gives its port back) and is waited for, killed when it
// does not end within a few seconds. Nothing happens when none runs.
void EndRunningProgram();

// For a run without a screen (the command options): SIGTERM and SIGHUP
// end the program that runs (with SIGTERM) and keep any other from
// starting, so that the command ends as after a failure and cleans up.
void EndProgramsOnTermination();
// The signal that came since, or 0: the caller ends with it once it has
// cleaned up.
int TerminationNoted();

// A host command (found along the PATH, as a printer command such as lp
// is) started with a pipe into its standard input; its own output goes to
// the null device, so that it cannot write over the screen.
struct PipedCommand {
  int pid = -1;
  int input = -1;  // the writing end, Jovix's to close
};
[[nodiscard]] bool StartPipedCommand(const std::vector<std::string>& words, PipedCommand& started);
// Waits for the command after its input was closed: true when it exited with 0.
bool WaitForPipedCommand(int pid);

// The command processor for the DOS shell: COMSPEC when set, else COMMAND.COM.
std::string CommandProcessorName();

}  // namespace jov::platform
