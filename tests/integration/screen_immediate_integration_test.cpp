// The Immediate window against vexsim: Enter runs the line and the stack
// display appears below it, one line per level; the calculator's errors
// are part of the answer; older lines stay as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/view.h"
#include "integration/screen_transfer_world.h"
#include "transfer_ui/immediate_execution.h"

namespace jov::integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScreenImmediate : public ScreenTransferWorld {
 protected:
  void SetUp() override {
    ScreenTransferWorld::SetUp();
    if (IsSkipped()) return;
    immediate_ = windows_.FindKind(editor::WindowKind::Immediate);
    ASSERT_NE(immediate_, nullptr);
    windows_.ActivateWindow(*immediate_);
    ASSERT_TRUE(world_.StartVexsim());
  }
  // Types the text on the cursor's line and presses Enter there.
  ErrorCode Run(std::string_view text) {
    device_.Keys(text);
    RunUntilIdle();
    return transfer_ui::ExecuteImmediateLine(transfers_, editor::GetView(immediate_->edit).cursorRow);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int row = 0; row < immediate_->edit.lineCount; ++row) {
      lines.emplace_back(immediate_->edit.grid.Line(row).View());
    }
    return lines;
  }
  int CursorRow() { return editor::GetView(immediate_->edit).cursorRow; }

  editor::ManagedWindow* immediate_ = nullptr;
};

TEST_F(ScreenImmediate, TheAnswerIsTheStackOneLinePerLevelBelowTheLine) {
  EXPECT_EQ(Run("1 2 +"), 0);
  EXPECT_THAT(Lines(), ElementsAre("1 2 +", "  1: 3"));
  EXPECT_EQ(CursorRow(), 2);
  // The first execution switched the translation under the progress window;
  // the next one says on the status line what runs.
  ASSERT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Executing Vexon commands"));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr(" Vexon Immediate "));
  EXPECT_FALSE(transfers_.immediate.translationPending);
  EXPECT_EQ(Run("4"), 0);
  EXPECT_THAT(Lines(), ElementsAre("1 2 +", "  1: 3", "4", "  2: 3", "  1: 4"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Executing Vexon commands.  To cancel, press Ctrl+C, Q, Enter."));
  EXPECT_THAT(reported_, IsEmpty());
}

TEST_F(ScreenImmediate, AProgramStoredAndRunGivesItsResult) {
  EXPECT_EQ(Run("\\<< 6 7 * \\>> 'P' STO P"), 0);
  EXPECT_EQ(Lines().back(), "  1: 42");
  EXPECT_EQ(StoppedMemory().Object({}, "P"), kOpen + " 6 7 * " + kClose);
}

TEST_F(ScreenImmediate, ACalculatorErrorIsShownAsPartOfTheAnswer) {
  EXPECT_EQ(Run("DROP"), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DROP");
  EXPECT_THAT(lines[1], HasSubstr("Error: "));
  EXPECT_THAT(reported_, IsEmpty());
}

TEST_F(ScreenImmediate, AnEmptyLineFetchesTheStack) {
  EXPECT_EQ(Run("5"), 0);
  EXPECT_EQ(Run(""), 0);
  EXPECT_THAT(Lines(), ElementsAre("5", "  1: 5", "", "  1: 5"));
}

TEST_F(ScreenImmediate, AnEditedOlderLineRunsAsANewLastLineAndKeepsItsText) {
  EXPECT_EQ(Run("1"), 0);
  device_.Key(keys::kUp).Key(keys::kUp).Key(keys::kEnd);
  EXPECT_EQ(Run("0"), 0);
  EXPECT_THAT(Lines(), ElementsAre("1", "  1: 1", "10", "  2: 1", "  1: 10"));
}

}  // namespace
}  // namespace jov::integration
