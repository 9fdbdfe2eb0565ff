// Back Up and Restore as a user does them in jov on a pseudo-terminal, with
// vexsim's simulated user pressing {START}: the memory is backed up through
// the dialog, changed from the Immediate window, and restored through the
// dialog to what it was.

#include <gtest/gtest.h>

#include <string>

#include "e2e/jov_in_world.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "integration/calculator_memory.h"
#include "integration/programs.h"

namespace jov::e2e {
namespace {

constexpr int kWait = 15000;
constexpr int kImmediateRow = 21;

class BackupE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"jov", "jovkerm", "vexsim"}) {
      if (!integration::HaveProgram(program)) GTEST_SKIP() << program << " is not built yet";
    }
    world_.Write("WORK/PROG.APP", "/Var A\r\n1\r\n/Var { GAMES B }\r\n\"two\"\r\n");
    world_.Write("JOV.INI", "[DataCom]\r\nKermitPacketDelay = 0\r\n");
    ASSERT_TRUE(StartVexsim());
    std::string error;
    ASSERT_TRUE(StartJovInWorld(session_, world_, {"D:\\WORK\\PROG.APP"}, error)) << error;
    See("PROG.APP: A");
  }

  bool StartVexsim() {
    return world_.StartVexsim({"--start-delay", "1", "--log", world_.Host("TRACE.TXT").string()});
  }
  void Keys(const std::string& names) {
    std::string unknown;
    const std::string bytes = XtermKeys(names, unknown);
    ASSERT_FALSE(bytes.empty()) << unknown;
    session_.Send(bytes);
  }
  void See(const std::string& text) {
    ASSERT_TRUE(session_.WaitForText(text, kWait)) << text << "\n" << session_.ScreenText();
  }
  void Gone(const std::string& text) {
    ASSERT_TRUE(session_.WaitUntilGone(text, kWait)) << text << "\n" << session_.ScreenText();
  }
  // What vexsim has traced since it started.
  bool Traced(const std::string& line) const {
    return world_.Read("TRACE.TXT").find(" " + line + "\n") != std::string::npos;
  }
  void AwaitTrace(const std::string& line) {
    ASSERT_TRUE(session_.WaitUntil([&] { return Traced(line); }, kWait)) << line << "\n" << world_.Read("TRACE.TXT");
  }
  // The dialog's "File Name:" starts with its pattern: the name replaces it.
  void ChooseFile(const std::string& menuLetter, const std::string& name) {
    Keys("Alt+T");
    session_.Send(menuLetter);
    See("File Name: [*.MEM");
    Keys("Home Del Del Del Del Del");
    session_.Send(name);
    Keys("Enter");
  }

  integration::World world_;
  TerminalSession session_;
};

TEST_F(BackupE2eTest, BackUpChangeAndRestoreThroughTheDialogs) {
  Keys("Shift+F5");  // the application onto the calculator
  AwaitTrace("stored B");

  ChooseFile("b", "VEX");
  See("Press {START} on the Vexon");
  Keys("Enter");
  AwaitTrace("{START} transfer done");
  Gone("Backing up Vexon user memory");
  ASSERT_FALSE(world_.Read("VEX.MEM").empty());
  world_.StopVexsim();
  const std::string before = world_.Memory();
  integration::CalculatorMemory saved;
  std::string error;
  ASSERT_TRUE(saved.Load(before, error)) << error;
  EXPECT_EQ(saved.Object({}, "A"), "1");

  // The calculator goes on from the memory it saved; A changes there.
  ASSERT_TRUE(StartVexsim());
  session_.Click({kImmediateRow, 1});
  session_.Send("99 'A' STO 77");
  Keys("Enter");
  See("1: 77");

  ChooseFile("r", "VEX.MEM");
  See("Note: current Vexon user memory will be lost");
  AwaitTrace("{START}");  // the calculator is receiving now
  Keys("Enter");
  See("To restore Vexon flags, press [VAR], {FLAG}");
  EXPECT_TRUE(Traced("user memory restored"));
  Keys("Enter");
  Gone("To restore Vexon flags");
  world_.StopVexsim();
  EXPECT_EQ(world_.Memory(), before);
  EXPECT_TRUE(std::filesystem::is_empty(world_.Host("TMP")));
}

}  // namespace
}  // namespace jov::e2e
