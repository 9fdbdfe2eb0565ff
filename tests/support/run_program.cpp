#include "support/run_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"

namespace jov::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input, int timeoutSeconds) {
  return RunProgramWithEnvironment(program, args, directory, EnvironmentWith(environment), input,
                                   timeoutSeconds);
}

ProgramResult RunProgramWithEnvironment(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& directory, std::vector<std::string> environment,
                                        std::string_view input, int timeoutSeconds) {
  ProgramResult result;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildOptions options;
  options.input = options.output = options.error = Stream::Pipe();
  options.directory = directory;
  options.environment = std::move(environment);
  ChildProcess child;
  if (!child.Start(argv, options)) return result;
  // Standard input is written as the child takes it, while its output is
  // read, so neither side can fill a pipe and wait for the other.
  child.Feed(std::string(input));
  result.exitStatus = child.ReadToExit(std::chrono::seconds(timeoutSeconds)).ShellStatus();
  result.standardOutput = child.OutputText();
  result.standardError = child.ErrorText();
  return result;
}

std::string BinPath(const std::string& name) { return std::string(JOV_BIN_DIR) + "/" + name; }

TempDir::TempDir() {
  // A valid 8.3 name: an alias would depend on the other names in the
  // temporary directory, which parallel tests keep changing.
  std::string pattern = (std::filesystem::temp_directory_path() / "jvXXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
  std::ofstream(*this / name, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(*this / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace jov::test
