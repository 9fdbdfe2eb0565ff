// Back Up and Restore from the editor's screen against vexsim: the file
// dialogs, the include-flags option, the {START} boxes between the two
// runs, and what is left on the PC when a run fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>

#include "integration/screen_transfer_world.h"
#include "model/paths.h"
#include "support/wait_for.h"
#include "transfer_ui/backup_commands.h"
#include "transfer_ui/send_commands.h"

namespace jov::integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ScreenBackup : public ScreenTransferWorld {
 protected:
  void SetUp() override {
    ScreenTransferWorld::SetUp();
    if (IsSkipped()) return;
    // Keys for the boxes after a run are typed once it has ended: typed
    // before, Enter would cancel the run.
    transfers_.context.runKermit = [this](const TransferContext& c, std::string_view commandFile,
                                          std::string_view logFile) {
      shownWhileRunning_.push_back(Screen());
      const ErrorCode rc = RunKermit(c, commandFile, logFile);
      if (!afterRuns_.empty()) {
        std::function<void()> next = std::move(afterRuns_.front());
        afterRuns_.erase(afterRuns_.begin());
        if (next) next();
      }
      return rc;
    };
    transfer_ui::WatchTransfers(transfers_);
    transfers_.help = [this](int context) { helpContexts_.push_back(context); };
    ASSERT_TRUE(StartVexsim());
    Add("A", {"1"});
    Add("{ GAMES B }", {"\"two\""});
    ASSERT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
    shownWhileRunning_.clear();
  }

  bool StartVexsim() {
    return world_.StartVexsim({"--start-delay", "1", "--log", world_.Host("TRACE.TXT").string()});
  }

  // "File Name:" holds its pattern when the dialog opens.
  void TypeFileName(std::string_view name) {
    device_.Key(keys::kHome);
    for (int i = 0; i < 8; ++i) device_.Key(keys::kDel);
    device_.Keys(name).Key(keys::kEnter);
  }
  // From "File Name:" back over the buttons to the check box, which
  // Space flips (Tab would pass the lists, which fill in their names).
  void FlipIncludeFlags() {
    for (int i = 0; i < 4; ++i) device_.Key(keys::kShiftTab);
    device_.Keys(" ");
  }
  void AfterRun(std::function<void()> then) { afterRuns_.push_back(std::move(then)); }
  void AfterRunPress(uint16_t key) {
    AfterRun([this, key] { device_.Key(key); });
  }
  // The calculator takes a restore once the simulated user has pressed
  // {START} after the prepare run ended its server mode.
  void AfterRunAwaitStartThenPress(uint16_t key) {
    AfterRun([this, key] {
      const auto started = [&] {
        const std::string trace = world_.Read("TRACE.TXT");
        const size_t ended = trace.rfind(" server mode ended\n");
        return ended != std::string::npos && trace.find(" {START}\n", ended) != std::string::npos;
      };
      EXPECT_TRUE(test::WaitFor(started, std::chrono::seconds(10))) << world_.Read("TRACE.TXT");
      device_.Key(key);
    });
  }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(world_.Root())) names.insert(entry.path().filename());
    return names;
  }

  std::vector<std::function<void()>> afterRuns_;
  std::vector<int> helpContexts_;
};

TEST_F(ScreenBackup, BackUpWithFlagsThenRestoreBringsTheMemoryBack) {
  FlipIncludeFlags();
  device_.Key(keys::kF1);
  TypeFileName("VEX");
  AfterRunPress(keys::kEnter);  // the {START} box: OK
  ASSERT_EQ(transfer_ui::BackUpCommand(transfers_), 0);
  EXPECT_EQ(transfers_.includeFlags, 1);
  EXPECT_EQ(helpContexts_, std::vector<int>{2304});
  ASSERT_EQ(shownWhileRunning_.size(), 2u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr(" Back Up "));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Preparing to back up Vexon user memory"));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("(Make sure the Vexon is in Kermit Server mode)"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Backing up Vexon user memory, including flags"));
  EXPECT_THAT(shownWhileRunning_[1], Not(HasSubstr("Kermit Server mode")));
  EXPECT_THAT(reported_, IsEmpty());
  EXPECT_FALSE(world_.Read("VEX.MEM").empty());
  world_.StopVexsim();
  const std::string before = world_.Memory();
  CalculatorMemory saved;
  std::string error;
  ASSERT_TRUE(saved.Load(before, error)) << error;
  EXPECT_NE(saved.Object({}, "FLAG"), std::nullopt);

  // A is changed on the calculator; the restore puts the backed-up one back.
  ASSERT_TRUE(StartVexsim());
  Variable* a = windows_.CurrentApplication().FindVariable("A");
  a->text = PackedText();
  ASSERT_EQ(a->text.AppendLine("99"), 0);
  ASSERT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
  shownWhileRunning_.clear();
  TypeFileName("VEX.MEM");
  AfterRunAwaitStartThenPress(keys::kEnter);
  AfterRun([this] {
    // The last box: the note about the flags, with OK only.
    device_.Key(keys::kTab).Key(keys::kEnter);
  });
  ASSERT_EQ(transfer_ui::RestoreCommand(transfers_), 0);
  ASSERT_EQ(shownWhileRunning_.size(), 2u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr(" Restore "));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Preparing to restore Vexon user memory"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Restoring Vexon user memory"));
  EXPECT_THAT(Presented(), HasSubstr("To restore Vexon flags, press [VAR], {FLAG}"));
  EXPECT_THAT(Presented(), Not(HasSubstr("< Help >")));
  EXPECT_THAT(reported_, IsEmpty());
  world_.StopVexsim();
  EXPECT_EQ(world_.Memory(), before);
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenBackup, TheFlagsOptionIsKeptOnlyWhenTheDialogIsConfirmed) {
  FlipIncludeFlags();
  device_.Key(keys::kEsc);
  ASSERT_EQ(transfer_ui::BackUpCommand(transfers_), 0);
  EXPECT_EQ(transfers_.includeFlags, 0);
  EXPECT_THAT(shownWhileRunning_, IsEmpty());

  // Without the flags; Cancel at the {START} box ends the command before
  // anything is received.
  TypeFileName("NOFLAGS");
  AfterRunPress(keys::kEsc);
  ASSERT_EQ(transfer_ui::BackUpCommand(transfers_), 0);
  EXPECT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(world_.Host("NOFLAGS.MEM")));

  // Once more, through to the file. (The calculator sent its archive to
  // nobody meanwhile; it gives up when the next script begins.)
  TypeFileName("NOFLAGS");
  AfterRunPress(keys::kEnter);
  ASSERT_EQ(transfer_ui::BackUpCommand(transfers_), 0);
  EXPECT_THAT(shownWhileRunning_.back(), HasSubstr("Backing up Vexon user memory "));
  EXPECT_THAT(shownWhileRunning_.back(), Not(HasSubstr("including flags")));
  EXPECT_EQ(transfers_.includeFlags, 0);
  EXPECT_FALSE(world_.Read("NOFLAGS.MEM").empty());
  EXPECT_THAT(reported_, IsEmpty());
}

TEST_F(ScreenBackup, AnExistingFileIsAskedAboutAndNoKeepsTheDialogOpen) {
  world_.Write("OLD.MEM", "an older backup");
  TypeFileName("OLD");
  device_.Key(keys::kEnter);  // the question starts on No
  device_.Key(keys::kF1);     // the dialog is still there
  device_.Key(keys::kEnter).Keys("c");  // asked again: Cancel
  ASSERT_EQ(transfer_ui::BackUpCommand(transfers_), 0);
  EXPECT_EQ(helpContexts_, std::vector<int>{2304});
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
  EXPECT_EQ(world_.Read("OLD.MEM"), "an older backup");
}

TEST_F(ScreenBackup, RestoreWantsAFileThatExists) {
  TypeFileName("GHOST");
  device_.Key(keys::kEnter);  // "File does not exist": OK
  device_.Key(keys::kF1).Key(keys::kEsc);
  ASSERT_EQ(transfer_ui::RestoreCommand(transfers_), 0);
  EXPECT_EQ(helpContexts_, std::vector<int>{2305});
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
}

// Enhanced transfer on a calculator without JOVXFER: the prepare run fails
// on the calculator, which is left as it was; no {START} box is shown.
TEST_F(ScreenBackup, AFailedPrepareIsReportedAndEndsTheCommand) {
  world_.StopVexsim();
  ASSERT_TRUE(world_.StartVexsim({"--no-library"}));
  transfers_.context.enhancedTransfer = true;
  world_.Write("VEX.MEM", "a backup");
  TypeFileName("VEX.MEM");
  EXPECT_EQ(transfer_ui::RestoreCommand(transfers_), kMessageFormatted);
  EXPECT_THAT(messages_.Buffer().Text(), HasSubstr("Vexon error message: JOVXFER not present"));
  EXPECT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_THAT(Presented(), Not(HasSubstr("{START}")));
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "A"), "1");
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

// The older backup is replaced only by a whole new one.
TEST_F(ScreenBackup, ACancelledReceiveKeepsTheOlderBackupAndLeavesNothingElse) {
  world_.Write("VEX.MEM", "an older backup");
  const std::set<std::string> files = Files();
  TypeFileName("VEX");
  device_.Keys("y");  // overwrite it
  // Q while the memory file is awaited: the run is interrupted.
  AfterRun([this] { device_.Key(keys::kEnter).Keys("q"); });
  EXPECT_EQ(transfer_ui::BackUpCommand(transfers_), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot receive Vexon user memory file;\nKermit error message: Interrupted");
  EXPECT_EQ(world_.Read("VEX.MEM"), "an older backup");
  EXPECT_EQ(Files(), files);
  EXPECT_TRUE(TemporaryIsEmpty());
}

}  // namespace
}  // namespace jov::integration
