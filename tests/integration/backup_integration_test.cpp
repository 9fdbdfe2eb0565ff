// jov /B and /R against vexsim: the simulated user presses {START}, the
// memory goes out and comes back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "integration/transfer_world.h"
#include "support/wait_for.h"

namespace jov::integration {
namespace {

using ::testing::HasSubstr;

class BackupWorld : public JovWorld {
 protected:
  void SetUp() override {
    JovWorld::SetUp();
    if (IsSkipped()) return;
    // The simulated user presses {START} once jovkerm is ready to receive
    // (a sending calculator does not wait for it).
    ASSERT_TRUE(StartVexsim(StartDelay()));
    world_.Write("WORK/PROG.APP", "/InstallDir { HOME APP }\r\n/Var A\r\n1\r\n/Var { GAMES B }\r\n\"two\"\r\n");
    ProgramRun sent = world_.Jov({"/S", "WORK\\PROG.APP"});
    ASSERT_EQ(sent.status, 0) << sent.err;
    AwaitServerMode();
  }

  virtual const char* StartDelay() const { return "0.2"; }

  // vexsim with its trace, which tells when it is back in server mode.
  bool StartVexsim(const char* startDelay) {
    return world_.StartVexsim({"--start-delay", startDelay, "--log", world_.Host("TRACE.TXT").string()});
  }

  // /S ends the server mode; the simulated user starts it again after the
  // start delay, as a user would before the next transfer.
  void AwaitServerMode() const {
    const auto backInServerMode = [&] {
      const std::string trace = world_.Read("TRACE.TXT");
      const size_t ended = trace.rfind(" server mode ended\n");
      return ended != std::string::npos && trace.find(" server mode\n", ended) != std::string::npos;
    };
    ASSERT_TRUE(test::WaitFor(backInServerMode, std::chrono::seconds(10))) << world_.Read("TRACE.TXT");
  }
};

TEST_F(BackupWorld, BackUpThenRestoreRoundTripsTheMemory) {
  ProgramRun backup = world_.Jov({"/B", "WORK\\VEX"}, "y\n");
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(backup.out,
            "\nPreparing to back up Vexon user memory\n(Make sure the Vexon is in Kermit Server mode)\n"
            "To cancel, press Ctrl+C, Q, Enter\n\nTo back up Vexon user memory:\n  1. Press {START} on the Vexon\n"
            "  2. Press Y on the PC\n\nTo cancel, press N on the PC\n\nNote: existing file data will be overwritten\n"
            "Y\n\nBacking up Vexon user memory, including flags\nTo cancel, press Ctrl+C, Q, Enter\n");
  EXPECT_FALSE(world_.Read("WORK/VEX.MEM").empty());
  world_.StopVexsim();
  const std::string before = world_.Memory();
  CalculatorMemory saved;
  std::string error;
  ASSERT_TRUE(saved.Load(before, error)) << error;
  // The back-up took the flags along in FLAG.
  EXPECT_NE(saved.Object({}, "FLAG"), std::nullopt);

  // Another application replaces what was there; the restore brings it back.
  // For a restore the calculator must be receiving before jovkerm sends.
  ASSERT_TRUE(StartVexsim("0"));
  world_.Write("WORK/OTHER.APP", "/Var A\r\n99\r\n/Var Z\r\n0\r\n");
  ASSERT_EQ(world_.Jov({"/S", "WORK\\OTHER.APP"}).status, 0);
  AwaitServerMode();
  ProgramRun restore = world_.Jov({"/R", "WORK\\VEX.MEM"}, "Y\n");
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_THAT(restore.out, HasSubstr("Note: current Vexon user memory will be lost\nY\n\nRestoring Vexon user memory\n"
                                     "To cancel, press Ctrl+C, Q, Enter\n\nIf Vexon flags were backed up:\n\n"
                                     "To restore Vexon flags, press [VAR], {FLAG}\non the Vexon\n"));
  world_.StopVexsim();
  EXPECT_EQ(world_.Memory(), before);
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(BackupWorld, DecliningWithNReturnsOne) {
  world_.Write("WORK/VEX.MEM", "an older backup");
  ProgramRun backup = world_.Jov({"/B", "WORK\\VEX.MEM"}, "x\nn\n");
  EXPECT_EQ(backup.status, 1);
  EXPECT_TRUE(backup.out.ends_with("Note: existing file data will be overwritten\nN\n")) << backup.out;
  // Another key only sounds the tone (the terminal's bell).
  EXPECT_EQ(backup.err, "\a");
  // Nothing was received: the old file is untouched.
  EXPECT_EQ(world_.Read("WORK/VEX.MEM"), "an older backup");
}

// The key is typed a moment after the prompt shows.
class BackupOnTerminal : public BackupWorld {
  const char* StartDelay() const override { return "0.8"; }
};

TEST_F(BackupOnTerminal, TheKeyComesFromATerminalToo) {
  ProgramRun backup = world_.JovOnTerminal({"/B", "WORK\\VEX.MEM"}, "To cancel, press N on the PC", "q!Y");
  EXPECT_EQ(backup.status, 0) << backup.out;
  EXPECT_THAT(backup.out, HasSubstr("existing file data will be overwritten\r\n\a\a"
                                    "Y\r\n\r\nBacking up Vexon user memory, including flags"));
  EXPECT_FALSE(world_.Read("WORK/VEX.MEM").empty());
}

// Ctrl+C at the prompt answers No, as the lines before it offer; the
// terminal has its echo and line editing back.
struct PromptCase {
  const char* option;
  const char* prompt;
};

class PromptOnTerminal : public BackupOnTerminal, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptOnTerminal, CtrlCDeclinesAndTheTerminalIsAsBefore) {
  world_.Write("WORK/VEX.MEM", "an older backup");
  ProgramRun run = world_.JovOnTerminal({GetParam().option, "WORK\\VEX.MEM"}, "To cancel, press N on the PC", "\x03");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_THAT(run.out, HasSubstr(std::string(GetParam().prompt) + "\r\nN\r\n"));
  constexpr tcflag_t kUserModes = ECHO | ICANON | ISIG;
  EXPECT_EQ(run.modesBefore & kUserModes, kUserModes);
  EXPECT_EQ(run.modesAfter & kUserModes, kUserModes);
  EXPECT_EQ(world_.Read("WORK/VEX.MEM"), "an older backup");
}

INSTANTIATE_TEST_SUITE_P(BackUpAndRestore, PromptOnTerminal,
                         ::testing::Values(PromptCase{"/B", "Note: existing file data will be overwritten"},
                                           PromptCase{"/R", "Note: current Vexon user memory will be lost"}),
                         [](const auto& param) { return std::string(param.param.option + 1); });

}  // namespace
}  // namespace jov::integration
