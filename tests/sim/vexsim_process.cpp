/*
 * Gives the program tests a scratch directory, a vexsim child process and a shell runner. The
 * VexsimProcess constructor reports no error: a failed start, or a link that does not appear
 * within five seconds, leaves the child not running. Callers therefore check Running() before they
 * use the link.
 */
#include "sim/vexsim_process.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/wait_for.h"

namespace jov::sim::testing {

ScratchDir::ScratchDir() {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/vexsim-test-XXXXXX";
  // mkdtemp writes the unique name into tmpl itself, so it needs a writable buffer. On failure
  // path_ stays empty and the destructor removes nothing.
  if (mkdtemp(tmpl.data())) path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

VexsimProcess::VexsimProcess(const std::string& link, const std::vector<std::string>& options) {
  std::vector<std::string> argv{VexsimPath(), "--link", link};
  argv.insert(argv.end(), options.begin(), options.end());
  jov::test::ChildOptions inherited;
  inherited.input = jov::test::Stream::Inherit();
  if (!process_.Start(argv, inherited)) return;
  struct stat st {};
  if (!jov::test::WaitFor([&] { return lstat(link.c_str(), &st) == 0; }, std::chrono::seconds(5))) Stop();
}

VexsimProcess::~VexsimProcess() { Stop(); }

int VexsimProcess::Stop() {
  // Makes a second call harmless: after an explicit Stop() the destructor's own call ends here.
  if (!process_.Running()) return -1;
  return process_.Stop(SIGTERM).code;
}

int RunCommand(const std::string& command, std::string& output) {
  const jov::test::ProgramResult r = jov::test::RunProgram("/bin/sh", {"-c", command + " 2>&1"}, ".", {}, "", 120);
  output = r.standardOutput;
  return r.exitStatus;
}

std::string VexsimPath() { return std::string(JOV_BIN_DIR) + "/vexsim"; }

bool HaveKermit() { return std::system("command -v kermit >/dev/null 2>&1") == 0; }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace jov::sim::testing
