#pragma once
// vexsim as a separate program, for the tests that go through a real
// pseudo-terminal.

#include <string>
#include <vector>

#include "support/child_process.h"

namespace jov::sim::testing {

// A scratch directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class VexsimProcess {
 public:
  // Starts vexsim --link LINK with the extra options and waits for the link.
  VexsimProcess(const std::string& link, const std::vector<std::string>& options);
  ~VexsimProcess();
  bool Running() const { return process_.Running(); }
  // SIGTERM, then the exit status (-1: a signal ended it).
  int Stop();

 private:
  jov::test::ChildProcess process_;
};

// Runs a shell command; its standard output and error in `output`.
int RunCommand(const std::string& command, std::string& output);

std::string VexsimPath();
bool HaveKermit();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace jov::sim::testing
