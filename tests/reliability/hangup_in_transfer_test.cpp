// jov ended while a transfer runs, on a pseudo-terminal with vexsim on a
// slow line: hung up on (SIGHUP), terminated (SIGTERM) or its terminal
// closed, in the middle of a Send All, of a line of the Immediate window
// and of the Kermit Shell. The terminal is given back, unsaved changes are in the recovery
// file (and its name on the normal screen), the Kermit program is gone
// with its port lock, no working file is left, and the next jov /S gets
// the port.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "integration/calculator_memory.h"
#include "integration/programs.h"

namespace jov {
namespace {

namespace fs = std::filesystem;

constexpr int kWait = 10000;

enum class Ending { HangUp, Termination, ClosedTerminal };

struct Scene {
  const char* name;
  std::string keys;    // key names (e2e/key_bytes.h) that start the transfer
  std::string prompt;  // then, once this shows (when there is one),
  std::string typed;   // this is typed as it stands, and Enter
  std::string answer;  // shown when the command is done (empty: it is ended before)
  Ending ending;
  bool unsaved;  // a variable was changed and not saved
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

// Forty variables: at this speed a Send All takes about two minutes.
std::string Forty() {
  std::string application;
  for (int i = 1; i <= 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    application += "/Var { HOME G V" + n + " }\r\n\"variable " + n + " of forty\"\r\n";
  }
  return application;
}

// The pid of the process `parent` runs as `name`, or 0.
pid_t ChildNamed(pid_t parent, const std::string& name) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "1234 (jovkerm) S 1200 ...": the name may hold blanks, the ")" after it is the last.
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size()) continue;
    const pid_t ppid = std::atoi(line.c_str() + close + 4);
    if (ppid == parent && line.substr(open + 1, close - open - 1) == name) return std::atoi(line.c_str());
  }
  return 0;
}

std::string Names(const fs::path& directory) {
  std::string all;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    all += (all.empty() ? "" : " ") + entry.path().filename().string();
  }
  return all;
}

// vexsim on a slow line, the files of the scenes, and jov on a terminal.
class KermitWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"jov", "jovkerm", "vexsim"}) ASSERT_TRUE(integration::HaveProgram(program)) << program;
    world_.Write("WORK/PROG.APP", Forty());
    world_.Write("WORK/ONE.APP", "/Var ONE\r\n1\r\n");
    world_.Write("JOV.INI", "[DataCom]\r\nKermitPacketDelay = 0\r\n");
    fs::create_directories(world_.Host("TMP"));
    // The port locks of this test's programs, jov /S's too.
    fs::create_directories(world_.Host("LOCK"));
    ::setenv("JOVLOCKDIR", world_.Host("LOCK").c_str(), 1);
    ASSERT_TRUE(world_.StartVexsim({"--baud", "1200", "--log", world_.Host("TRACE.TXT").string()}));
  }
  void TearDown() override { ::unsetenv("JOVLOCKDIR"); }

  void Start(const std::vector<std::string>& args) {
    e2e::SessionOptions options;
    options.directory = world_.Root().string();
    options.environment["JOVDRIVES"] = "C=/;D=" + world_.Root().string();
    options.environment["TMP"] = world_.Host("TMP").string();
    options.environment["JOVCOM1"] = world_.Host("COM1").string();
    options.environment["JOVINI"] = "D:\\";
    std::string error;
    ASSERT_TRUE(session_.Start(integration::BinDir().string() + "/jov", args, options, error)) << error;
  }
  void Keys(const std::string& names) {
    std::string unknown;
    const std::string bytes = e2e::XtermKeys(names, unknown);
    ASSERT_FALSE(bytes.empty()) << unknown;
    session_.Send(bytes);
  }
  // The Kermit program jov runs, once it has the port: the transfer is
  // under way.
  pid_t KermitOnThePort() {
    pid_t kermit = 0;
    EXPECT_TRUE(session_.WaitUntil(
        [&] {
          kermit = ChildNamed(session_.Pid(), "jovkerm");
          return kermit > 0 && !Names(world_.Host("LOCK")).empty();
        },
        kWait))
        << session_.ScreenText();
    return kermit;
  }
  void ExpectNothingLeft(pid_t kermit) {
    // Ended and waited for by jov: not even a zombie is left.
    const bool gone = ::kill(kermit, 0) != 0 && errno == ESRCH;
    EXPECT_TRUE(gone) << "jovkerm " << kermit << " is still there";
    EXPECT_EQ(Names(world_.Host("LOCK")), "");
    EXPECT_EQ(Names(world_.Host("TMP")), "");
  }
  void ExpectTheNextSendGetsThePort() {
    // The calculator may still be answering the transfer that was cut off:
    // its late replies are no answer to the new run's packets.
    const integration::ProgramRun next = world_.Jov({"/S", "D:\\WORK\\ONE.APP"});
    EXPECT_EQ(next.status, 0) << next.out << next.err << world_.Read("TRACE.TXT");
    EXPECT_EQ(Names(world_.Host("LOCK")), "");
    world_.StopVexsim();
    integration::CalculatorMemory memory;
    std::string error;
    ASSERT_TRUE(memory.Load(world_.Memory(), error)) << error;
    EXPECT_EQ(memory.Object({}, "ONE"), "1");
  }

  integration::World world_;
  e2e::TerminalSession session_;
};

class HangUpInTransfer : public KermitWorld, public ::testing::WithParamInterface<Scene> {};

TEST_P(HangUpInTransfer, EndsTheKermitProgramAndLeavesNothingBehind) {
  const Scene& scene = GetParam();
  Start({"D:\\WORK\\PROG.APP"});
  ASSERT_TRUE(session_.WaitForText("PROG.APP: { HOME G V01 }", kWait)) << session_.ScreenText();
  if (scene.unsaved) {
    Keys("Home Right");
    session_.Send("new ");
    ASSERT_TRUE(session_.WaitForText("\"new variable 01", kWait)) << session_.ScreenText();
  }
  Keys(scene.keys);
  if (!scene.prompt.empty()) {
    ASSERT_TRUE(session_.WaitForText(scene.prompt, kWait)) << session_.ScreenText();
  }
  if (!scene.typed.empty()) {
    session_.Send(scene.typed);
    Keys("Enter");
  }
  if (!scene.answer.empty()) {
    ASSERT_TRUE(session_.WaitForText(scene.answer, kWait)) << session_.ScreenText();
  }
  const pid_t kermit = KermitOnThePort();
  ASSERT_GT(kermit, 0);

  switch (scene.ending) {
    case Ending::HangUp:
      ::kill(session_.Pid(), SIGHUP);
      break;
    case Ending::Termination:
      ::kill(session_.Pid(), SIGTERM);
      break;
    case Ending::ClosedTerminal:
      session_.CloseTerminal();
      break;
  }
  ASSERT_EQ(session_.WaitForExit(kWait), 1) << session_.ScreenText();
  if (scene.ending != Ending::ClosedTerminal) {
    const std::string& written = session_.Written();
    EXPECT_GT(written.rfind("\x1b[?1049l"), written.rfind("\x1b[?1049h")) << "the normal screen is back";
    EXPECT_GT(written.rfind("\x1b[?1002l"), written.rfind("\x1b[?1002h")) << "mouse reports are off";
  }
  ExpectNothingLeft(kermit);
  if (scene.unsaved && scene.ending != Ending::ClosedTerminal) {
    // Said on the normal screen, where the user's next prompt follows it.
    const std::string told = "Unsaved changes were written to D:\\WORK\\PROG.SAV";
    EXPECT_TRUE(session_.WaitForText(told, kWait)) << session_.ScreenText();
    const std::optional<e2e::CellPosition> at = session_.Find(told);
    ASSERT_TRUE(at.has_value());
    EXPECT_GT(session_.Cursor().row, at->row) << "the cursor stays below what was said";
  }
  if (scene.unsaved) {
    EXPECT_NE(world_.Read("WORK/PROG.SAV").find("\"new variable 01"), std::string::npos);
    EXPECT_EQ(world_.Read("WORK/PROG.APP").find("new variable"), std::string::npos);
  } else {
    EXPECT_EQ(Names(world_.Host("WORK")).find("PROG.SAV"), std::string::npos);
  }
  ExpectTheNextSendGetsThePort();
}

const Scene kScenes[] = {
    {"HangUpInASend", "Shift+F5", "", "", "", Ending::HangUp, true},
    {"TerminationInASend", "Shift+F5", "", "", "", Ending::Termination, true},
    {"ClosedTerminalInASend", "Shift+F5", "", "", "", Ending::ClosedTerminal, true},
    {"HangUpInAnImmediateLine", "F6", "", "1 2 +", "", Ending::HangUp, false},
    {"TerminationInAnImmediateLine", "F6", "", "1 2 +", "", Ending::Termination, true},
    {"ClosedTerminalInAnImmediateLine", "F6", "", "1 2 +", "", Ending::ClosedTerminal, false},
    // The Kermit Shell keeps the port from its first command on: ended in
    // the middle of a command and between two.
    {"HangUpInAKermitShellCommand", "Alt+T k", "Jovkerm>", "remote host 1 2 +", "", Ending::HangUp, true},
    {"TerminationInTheKermitShell", "Alt+T k", "Jovkerm>", "remote host 1 2 +", "1: 3", Ending::Termination, false},
};

INSTANTIATE_TEST_SUITE_P(Transfers, HangUpInTransfer, ::testing::ValuesIn(kScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

// jov /S on a terminal, hung up on or terminated in the middle of its
// send: it ends its Kermit program, cleans up and ends by the signal.
class EndedInABatchSend : public KermitWorld, public ::testing::WithParamInterface<int> {};

TEST_P(EndedInABatchSend, EndsTheKermitProgramAndLeavesNothingBehind) {
  Start({"/S", "D:\\WORK\\PROG.APP"});
  const pid_t kermit = KermitOnThePort();
  ASSERT_GT(kermit, 0);
  ::kill(session_.Pid(), GetParam());
  session_.WaitForExit(kWait);
  ASSERT_TRUE(session_.Exited());
  EXPECT_EQ(session_.TermSignal(), GetParam());
  ExpectNothingLeft(kermit);
  ExpectTheNextSendGetsThePort();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedInABatchSend, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& sig) { return std::string(sig.param == SIGHUP ? "HangUp" : "Termination"); });

}  // namespace
}  // namespace jov
