#pragma once
// The real programs of an installation, run for a test: jov (through a pipe
// or on a pseudo-terminal) and vexsim serving a calculator on a
// pseudo-terminal. Each test gets a directory of its own, mapped as drive
// D: (D:\WORK for files, D:\TMP as the temporary directory), while C: is
// the host's root so that the installation itself stays reachable.

#include <termios.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace jov::integration {

std::filesystem::path BinDir();
bool HaveProgram(const std::string& name);

struct ProgramRun {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
  // JovOnTerminal: the terminal's local modes (ECHO, ICANON, ISIG, ...)
  // before jov started and once it has ended.
  tcflag_t modesBefore = 0;
  tcflag_t modesAfter = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Host(std::string_view relative) const { return root_ / relative; }
  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;
  // The drive map of the next runs instead of C: = / and D: = the test's
  // directory.
  void MapDrives(std::string jovdrives) { drives_ = std::move(jovdrives); }
  // Settings for the next runs (JOV.INI in the current directory).
  void WriteSettings(std::string_view ini) const { Write("JOV.INI", ini); }

  // vexsim --link <root>/<link> [options] (COM1 is the port the programs
  // use); waits until the device is there. Stop ends it (saving memory) and
  // waits.
  bool StartVexsim(const std::vector<std::string>& options = {}, const std::string& link = "COM1");
  void StopVexsim();
  // The simulated user presses {START} on the calculator now.
  void PressStart() const;
  // The memory vexsim saved, as text.
  std::string Memory() const { return Read("MEMORY.TXT"); }

  // jov with the arguments, standard input from `input` (a pipe).
  ProgramRun Jov(const std::vector<std::string>& args, std::string_view input = {}) const;
  // jov on a pseudo-terminal: `keys` are typed once `after` shows in its
  // output (or at once when `after` is empty), as soon as the program takes
  // single keys from its terminal. Output is the terminal's.
  ProgramRun JovOnTerminal(const std::vector<std::string>& args, std::string_view after, std::string_view keys) const;
  // The same with the moment to type chosen by `typeWhen`, asked with the
  // output so far.
  ProgramRun JovOnTerminal(const std::vector<std::string>& args,
                           const std::function<bool(const std::string& output)>& typeWhen,
                           std::string_view keys) const;
  // Any program of the installation, with the same environment.
  ProgramRun Program(const std::string& name, const std::vector<std::string>& args, std::string_view input = {}) const;
  // A program by its host path.
  ProgramRun ProgramAt(const std::filesystem::path& program, const std::vector<std::string>& args,
                       std::string_view input = {}) const;

 private:
  std::vector<std::string> Environment() const;

  std::filesystem::path root_;
  std::string drives_;
  test::ChildProcess vexsim_;
};

}  // namespace jov::integration
