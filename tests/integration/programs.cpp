/*
 * Runs the installed programs as child processes and gathers what they print and how they end.
 * Every run gets its environment from World::Environment, which maps the test's temporary
 * directory as a drive and points the port at the link vexsim makes there. vexsim therefore has to
 * be started before a program that talks to the calculator, and stopped before its memory file is
 * read. Piped runs all go through ProgramAt; runs on a terminal go through the second
 * JovOnTerminal, which also decides when the keys are typed.
 */
#include "integration/programs.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/wait_for.h"

extern char** environ;

namespace jov::integration {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);

// The program on the terminal reads keys one at a time (its prompt, or
// jovkerm watching for the interrupt keys): a key typed now is taken as one.
bool TakesSingleKeys(int master) {
  // Asked on the master end, which shows the modes the program set on its side. A failed call
  // counts as not ready.
  termios modes{};
  return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

// Negative once the deadline has passed.
std::chrono::milliseconds Until(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

}  // namespace

std::filesystem::path BinDir() { return JOV_BIN_DIR; }

bool HaveProgram(const std::string& name) { return access((BinDir() / name).c_str(), X_OK) == 0; }

World::World() {
  char pattern[] = "/tmp/jovint-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
  root_ = mkdtemp(pattern);
  std::filesystem::create_directories(root_ / "WORK");
  std::filesystem::create_directories(root_ / "TMP");
}

World::~World() {
  // vexsim goes first: it saves its memory into this directory as it ends.
  StopVexsim();
  std::filesystem::remove_all(root_);
}

void World::Write(std::string_view relative, std::string_view bytes) const {
  std::ofstream out(Host(relative), std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, so a test for absence has to ask the file
// system instead.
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
    // Inherited values are dropped so that no name appears twice. TEMP and JOVINI are not set
    // again, which keeps the settings of whoever runs the tests out of the run.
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
  std::vector<std::string> argv{(BinDir() / "vexsim").string(), "--link", (root_ / link).string(), "--memory",
                                (root_ / "MEMORY.TXT").string()};
  argv.insert(argv.end(), options.begin(), options.end());
  test::ChildOptions how;
  how.environment = Environment();
  if (!vexsim_.Start(argv, how)) return false;
  // Also ends the wait when vexsim dies early, for example on a bad option, instead of sitting out
  // the ten seconds; Running() below then turns that into false.
  const bool linked = test::WaitFor([&] { return std::filesystem::exists(root_ / link) || vexsim_.Ended(); },
                                    std::chrono::seconds(10));
  return linked && vexsim_.Running();
}

void World::StopVexsim() {
  // SIGTERM: it saves the memory before it ends.
  if (vexsim_.Running()) vexsim_.Stop(SIGTERM);
}

void World::PressStart() const {
  if (vexsim_.Running()) vexsim_.Signal(SIGUSR1);
}

ProgramRun World::Program(const std::string& name, const std::vector<std::string>& args, std::string_view input) const {
  return ProgramAt(BinDir() / name, args, input);
}

ProgramRun World::ProgramAt(const std::filesystem::path& program, const std::vector<std::string>& args,
                            std::string_view input) const {
  // Started in the test's directory, where WriteSettings puts JOV.INI.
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
  // An empty text is found at position 0 of any output, so the keys are then held back only until
  // single keys are taken.
  return JovOnTerminal(
      args, [&](const std::string& output) { return output.find(awaited) != std::string::npos; }, keys);
}

ProgramRun World::JovOnTerminal(const std::vector<std::string>& args,
                                const std::function<bool(const std::string& output)>& typeWhen,
                                std::string_view keys) const {
  std::vector<std::string> argv{(BinDir() / "jov").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  test::ChildOptions how = test::OnTerminal();
  how.directory = root_.string();
  how.environment = Environment();
  test::ChildProcess jov;
  ProgramRun run;
  // A failed start gives the default run, with status -1.
  if (!jov.Start(argv, how)) return run;
  const int master = jov.TerminalFd();
  termios modes{};
  if (tcgetattr(master, &modes) == 0) run.modesBefore = modes.c_lflag;
  bool typed = false;
  const auto until = Clock::now() + kDeadline;
  bool ended = false;
  while (!ended && Clock::now() <= until) {
    // The keys are written once, in one piece. Until then the loop looks every 10 ms so as not to
    // miss the moment; afterwards it only collects output.
    if (!typed && TakesSingleKeys(master) && typeWhen(jov.OutputText())) {
      if (write(master, keys.data(), keys.size()) < 0) break;
      typed = true;
    }
    ended = !jov.Read(std::chrono::milliseconds(typed ? 200 : 10));  // EIO once the child has gone
  }
  // A program that closed its terminal gets the rest of the deadline to exit; one that ran over
  // it, or could not be typed to, is killed.
  run.status = (ended ? jov.WaitOrKill(Until(until)) : jov.Kill()).ShellStatus();
  run.out = jov.OutputText();
  // The modes stay with the terminal after the program has gone.
  if (tcgetattr(master, &modes) == 0) run.modesAfter = modes.c_lflag;
  return run;
}

}  // namespace jov::integration
