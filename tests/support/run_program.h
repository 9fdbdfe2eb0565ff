#pragma once
// Runs a program of the build as a user would, for tests of whole programs.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace jov::test {

struct ProgramResult {
  int exitStatus = -1;  // 128 + the signal that ended it; -1: could not start
  std::string standardOutput;
  std::string standardError;
};

// Runs `program` with `args` in `directory`, with `environment` added to (or
// replacing entries of) the test's own environment and `input` on standard
// input. Gives up after `timeoutSeconds`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory,
                         const std::map<std::string, std::string>& environment = {},
                         const std::string& input = "", int timeoutSeconds = 30);

// The same with the child's whole environment given ("NAME=value" each).
ProgramResult RunProgramWithEnvironment(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& directory, std::vector<std::string> environment,
                                        std::string_view input, int timeoutSeconds);

// The path of a program in the build's bin/.
std::string BinPath(const std::string& name);

// A fresh host directory for one test, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace jov::test
