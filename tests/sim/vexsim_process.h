#pragma once
// vexsim as a separate program, for the tests that go through a real
// pseudo-terminal.

#include <sys/types.h>

#include <string>
#include <vector>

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
  bool Running() const { return pid_ > 0; }
  // SIGTERM, then the exit status.
  int Stop();

 private:
  pid_t pid_ = -1;
};

// Runs a shell command; its standard output and error in `output`.
int RunCommand(const std::string& command, std::string& output);

std::string VexsimPath();
bool HaveKermit();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace jov::sim::testing
