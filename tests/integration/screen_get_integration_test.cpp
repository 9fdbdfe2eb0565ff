// Get Variable and Update Variable from the editor's screen against
// vexsim: the dialogs, the replace question, and where the variables show.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/screen_transfer_world.h"
#include "transfer_ui/get_commands.h"
#include "transfer_ui/send_commands.h"

namespace jov::integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the Get Variable and Update Variable commands through queued keystrokes, then checks the
// screens, the editor windows and the application's variables. Each test starts with X holding 5
// on the calculator and an edited 6 in the application, so the text shows which side a value came
// from. Keys must be queued before the command is called, because it reads them while its dialogs
// are open. The send in SetUp is already the first entry of shownWhileRunning_, so counts in the
// tests start at one.
class ScreenGet : public ScreenTransferWorld {
 protected:
  void SetUp() override {
    ScreenTransferWorld::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    ASSERT_TRUE(world_.StartVexsim());
    // X = 5 on the calculator; the application's X is edited to 6 since.
    x_ = Add("X", {"5"});
    // Must come before the edit below, or the calculator would receive 6 as well.
    ASSERT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
    x_->text = PackedText();
    ASSERT_EQ(x_->text.AppendLine("6"), 0);
    x_->changed = 1;
    Show(x_);
    transfers_.help = [this](int) { helpScreens_.push_back(Screen()); };
  }
  // Copies the window's text row by row, so that a test compares the content without frames or
  // other windows.
  static std::vector<std::string> Lines(const editor::EditWindow& w) {
    std::vector<std::string> lines;
    for (int row = 0; row < w.lineCount; ++row) lines.emplace_back(w.grid.Line(row).View());
    return lines;
  }

  Variable* x_ = nullptr;
  std::vector<std::string> helpScreens_;
};

TEST_F(ScreenGet, GetVariableAsksBeforeReplacingAndNoKeepsTheDialogOpen) {
  // No leads back to the dialog with X still in its field, so a bare Enter below is enough to
  // raise the question again.
  device_.Keys("X").Key(keys::kEnter).Keys("n");   // the question: No
  device_.Key(keys::kF1);                         // the dialog is still there
  device_.Key(keys::kEnter).Keys("y");            // again: Yes
  EXPECT_EQ(transfer_ui::GetVariableCommand(transfers_), 0);
  ASSERT_EQ(helpScreens_.size(), 1u);
  EXPECT_THAT(helpScreens_[0], HasSubstr("Get Vexon Variable:"));
  EXPECT_THAT(helpScreens_[0], HasSubstr("[X"));
  ASSERT_EQ(shownWhileRunning_.size(), 2u);  // the send, then the get
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Getting variable X"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr(" Get Variable "));
  Variable* got = windows_.CurrentApplication().FindVariable("X");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(windows_.Active().edit.variable, got);
  EXPECT_THAT(Lines(windows_.Active().edit), ElementsAre("5"));
  // The text now equals the calculator's, so the flag set in SetUp must be gone.
  EXPECT_EQ(got->changed, 0);
  EXPECT_THAT(reported_, IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenGet, GetVariableOfANameTheCalculatorLacksFailsAndAddsNothing) {
  device_.Keys("NOSUCH").Key(keys::kEnter);
  EXPECT_NE(transfer_ui::GetVariableCommand(transfers_), 0);
  EXPECT_EQ(windows_.CurrentApplication().FindVariable("NOSUCH"), nullptr);
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenGet, GetVariableRefusesAnInvalidPath) {
  device_.Keys("{ A").Key(keys::kEnter);  // refused: the box, then the dialog again
  // Enter closes the box and Esc the dialog; cancelling counts as success, hence the 0 below.
  device_.Key(keys::kEnter).Key(keys::kEsc);
  EXPECT_EQ(transfer_ui::GetVariableCommand(transfers_), 0);
  // Only the send from SetUp ran.
  EXPECT_EQ(shownWhileRunning_.size(), 1u);
}

TEST_F(ScreenGet, UpdateVariableShowsTheCalculatorsCopyBesideTheOwnOne) {
  device_.Key(keys::kF1).Key(keys::kEnter);  // the field starts with X
  EXPECT_EQ(transfer_ui::UpdateVariableCommand(transfers_), 0);
  ASSERT_EQ(helpScreens_.size(), 1u);
  EXPECT_THAT(helpScreens_[0], HasSubstr("Variable Name:"));
  EXPECT_THAT(helpScreens_[0], HasSubstr("[X"));
  EXPECT_THAT(shownWhileRunning_.back(), HasSubstr("Updating variable X"));
  ASSERT_TRUE(windows_.IsSplit());
  // The fetched copy gets a name of its own, which leaves X and its edit untouched.
  Variable* copy = windows_.CurrentApplication().FindVariable("X?NEW");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(windows_.WindowAt(0).edit.variable, x_);
  EXPECT_EQ(windows_.WindowAt(1).edit.variable, copy);
  EXPECT_EQ(&windows_.Active(), &windows_.WindowAt(0));
  EXPECT_THAT(Lines(windows_.WindowAt(0).edit), ElementsAre("6"));
  EXPECT_THAT(Lines(windows_.WindowAt(1).edit), ElementsAre("5"));
  EXPECT_THAT(reported_, IsEmpty());
}

TEST_F(ScreenGet, UpdateVariableNeedsAVariableOfTheApplication) {
  device_.Key(keys::kEnd);
  // Empties the prefilled field from its end, so that the name entered is Y alone.
  for (int i = 0; i < 3; ++i) device_.Key(keys::kBackspace);
  device_.Keys("Y").Key(keys::kEnter);  // "Variable does not exist"
  device_.Key(keys::kEnter).Key(keys::kEsc);
  EXPECT_EQ(transfer_ui::UpdateVariableCommand(transfers_), 0);
  EXPECT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_FALSE(windows_.IsSplit());
}

}  // namespace
}  // namespace jov::integration
