#include "integration/programs.h"

#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace jov::integration {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The program on the terminal reads keys one at a time (its prompt, or
// jovkerm watching for the interrupt keys): a key typed now is taken as one.
bool TakesSingleKeys(int master) {
  termios modes{};
  return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

int Decode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

std::filesystem::path BinDir() { return JOV_BIN_DIR; }

bool HaveProgram(const std::string& name) { return access((BinDir() / name).c_str(), X_OK) == 0; }

World::World() {
  char pattern[] = "/tmp/jovint-XXXXXX";
  root_ = mkdtemp(pattern);
  std::filesystem::create_directories(root_ / "WORK");
  std::filesystem::create_directories(root_ / "TMP");
}

World::~World() {
  StopVexsim();
  std::filesystem::remove_all(root_);
}

void World::Write(std::string_view relative, std::string_view bytes) const {
  std::ofstream out(Host(relative), std::ios::binary);
  out << bytes;
}

std::string World::Read(std::string_view relative) const {
  std::ifstream in(Host(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> World::Environment() const {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    if (entry.starts_with("JOVDRIVES=") || entry.starts_with("TMP=") || entry.starts_with("TEMP=") ||
        entry.starts_with("JOVCOM1=") || entry.starts_with("JOVINI=") || entry.starts_with("LC_ALL="))
      continue;
    env.emplace_back(entry);
  }
  env.push_back("JOVDRIVES=" + (drives_.empty() ? "C=/;D=" + root_.string() : drives_));
  env.push_back("TMP=" + (root_ / "TMP").string());
  env.push_back("JOVCOM1=" + (root_ / "COM1").string());
  // Standard output and error then carry the calculator's characters as UTF-8.
  env.push_back("LC_ALL=C.UTF-8");
  return env;
}

bool World::StartVexsim(const std::vector<std::string>& options, const std::string& link) {
  std::vector<std::string> args{(BinDir() / "vexsim").string(), "--link", (root_ / link).string(), "--memory",
                                (root_ / "MEMORY.TXT").string()};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv = Pointers(args);
  std::vector<std::string> env = Environment();
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  vexsimPid_ = pid;
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until) {
    if (std::filesystem::exists(root_ / link)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      vexsimPid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void World::StopVexsim() {
  if (vexsimPid_ < 0) return;
  kill(vexsimPid_, SIGTERM);
  int status = 0;
  waitpid(vexsimPid_, &status, 0);
  vexsimPid_ = -1;
}

ProgramRun World::Program(const std::string& name, const std::vector<std::string>& args, std::string_view input) const {
  return ProgramAt(BinDir() / name, args, input);
}

ProgramRun World::ProgramAt(const std::filesystem::path& program, const std::vector<std::string>& args,
                            std::string_view input) const {
  test::ProgramResult r = test::RunProgramWithEnvironment(
      program.string(), args, root_.string(), Environment(), input,
      static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kDeadline).count()));
  return {r.exitStatus, std::move(r.standardOutput), std::move(r.standardError)};
}

ProgramRun World::Jov(const std::vector<std::string>& args, std::string_view input) const {
  return Program("jov", args, input);
}

ProgramRun World::JovOnTerminal(const std::vector<std::string>& args, std::string_view after, std::string_view keys) const {
  const std::string awaited(after);
  return JovOnTerminal(
      args, [&](const std::string& output) { return output.find(awaited) != std::string::npos; }, keys);
}

ProgramRun World::JovOnTerminal(const std::vector<std::string>& args,
                                const std::function<bool(const std::string& output)>& typeWhen,
                                std::string_view keys) const {
  std::vector<std::string> all{(BinDir() / "jov").string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(all);
  std::vector<std::string> env = Environment();
  std::vector<char*> envp = Pointers(env);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(root_.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ProgramRun run;
  termios modes{};
  if (tcgetattr(master, &modes) == 0) run.modesBefore = modes.c_lflag;
  bool typed = false;
  const auto until = Clock::now() + kDeadline;
  for (;;) {
    if (!typed && TakesSingleKeys(master) && typeWhen(run.out)) {
      if (write(master, keys.data(), keys.size()) < 0) break;
      typed = true;
    }
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, typed ? 200 : 10) > 0) {
      char buffer[4096];
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // EIO once the child has gone
      run.out.append(buffer, static_cast<size_t>(got));
    }
    if (Clock::now() > until) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = Decode(status);
  // The modes stay with the terminal after the program has gone.
  if (tcgetattr(master, &modes) == 0) run.modesAfter = modes.c_lflag;
  close(master);
  return run;
}

}  // namespace jov::integration
