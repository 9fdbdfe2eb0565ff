// Send Changed, Send All and Send Current from the editor's screen against
// vexsim: what travels, the flags afterwards, what the screen shows while
// the Kermit program runs, and the rejected text brought into view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/selection.h"
#include "integration/screen_transfer_world.h"
#include "transfer_ui/send_commands.h"
#include "transfer_ui/transfer_commands.h"

namespace jov::integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ScreenSend : public ScreenTransferWorld {};

TEST_F(ScreenSend, SendChangedSendsTheEditedVariablesOnlyAndClearsTheirFlags) {
  Variable* a = Add("A", {"1"}, 0);
  Variable* b = Add("B", {"2"}, 1);
  Variable* c = Add("C", {"3"}, 0);
  // A is edited in its window: the send stores the window first.
  Show(a);
  device_.Keys("4");
  RunUntilIdle();
  ASSERT_TRUE(world_.StartVexsim());
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::Changed), 0);
  ASSERT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr(" Send Changed "));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Sending 2 changed variable(s)"));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("(Make sure the Vexon is in Kermit Server mode)"));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("To cancel, press Ctrl+C, Q, Enter"));
  // The progress window is gone again.
  EXPECT_THAT(Screen(), Not(HasSubstr("Sending 2")));
  EXPECT_EQ(a->changed + b->changed + c->changed, 0);
  EXPECT_THAT(reported_, IsEmpty());
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "A"), "41");
  EXPECT_EQ(memory.Object({}, "B"), "2");
  EXPECT_EQ(memory.Object({}, "C"), std::nullopt);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenSend, NothingToSendSaysSoInABoxAndRunsNothing) {
  struct Case {
    SendSetKind kind;
    const char* text;
  };
  Add("A", {"1"}, 0);
  // The first window shows the new application's empty variable.
  windows_.ActivateWindow(windows_.WindowAt(0));
  for (const Case& c : {Case{SendSetKind::Changed, "No variables have changed"},
                        Case{SendSetKind::Current, "Current variable is empty"}}) {
    SCOPED_TRACE(c.text);
    device_.Key(keys::kEnter);
    EXPECT_EQ(transfer_ui::SendCommand(transfers_, c.kind), 0);
    EXPECT_THAT(Presented(), HasSubstr(c.text));
  }
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
}

TEST_F(ScreenSend, SendCurrentInTheImmediateWindowOnlySoundsTheErrorTone) {
  editor::ManagedWindow* immediate = windows_.FindKind(editor::WindowKind::Immediate);
  ASSERT_NE(immediate, nullptr);
  windows_.ActivateWindow(*immediate);
  Add("A", {"1"});
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::Current), 0);
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
}

TEST_F(ScreenSend, AnUnnamedVariableIsSentOnlyAfterYes) {
  Variable* unnamed = Add("UNNAMED12", {"5"});
  ASSERT_TRUE(world_.StartVexsim());
  device_.Keys("n");
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
  EXPECT_EQ(unnamed->changed, 1);
  device_.Key(keys::kEnter);  // Yes
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
  EXPECT_EQ(shownWhileRunning_.size(), 1u);
  EXPECT_EQ(unnamed->changed, 0);
  EXPECT_EQ(StoppedMemory().Object({}, "UNNAMED12"), "5");
}

TEST_F(ScreenSend, ProtectVarsVerifiesFirstUnderItsOwnText) {
  settings_.SetValue(SettingId::VarManage, kProtectVars);
  Add("A", {"1"});
  ASSERT_TRUE(world_.StartVexsim());
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
  ASSERT_EQ(shownWhileRunning_.size(), 2u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Verifying variable(s) will not be replaced"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Sending 1 variable(s)"));
  EXPECT_EQ(StoppedMemory().Object({}, "A"), "1");
}

TEST_F(ScreenSend, RejectedTextIsSelectedInTheFailedVariableWithItsMessage) {
  Add("GOOD", {"1"});
  Variable* bad = Add("{ HOME D BAD }", {"\\<< 1 2 + \\>> \\>>"});
  Variable* other = Add("{ HOME D OTHER }", {"2"});
  Show(other);
  ASSERT_TRUE(world_.StartVexsim());
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), msg::kInvalidSyntaxFindNext);
  EXPECT_EQ(windows_.Active().edit.variable, bad);
  EXPECT_EQ(editor::SelectionFirstRowText(windows_.State()), "\xAF");
  EXPECT_EQ(search_.searchText, "\xAF");
  // Found from the top: the first closing bracket.
  EXPECT_EQ(windows_.State().selection.startColumn, 8);
  // GOOD arrived; BAD and the rest stay marked for the next Send Changed.
  EXPECT_EQ(bad->changed, 1);
  EXPECT_EQ(other->changed, 1);
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "GOOD"), "1");
  EXPECT_EQ(memory.Object({"D"}, "BAD"), std::nullopt);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

// Enhanced Transfer turns on only after Yes to its note; the sends then
// call the calculator's library, which must be there.
TEST_F(ScreenSend, EnhancedTransferAsksFirstAndNeedsTheLibrary) {
  device_.Keys("n");
  EXPECT_EQ(transfer_ui::EnhancedTransferCommand(transfers_, 1), 0);
  EXPECT_EQ(transfers_.enhancedFlag, 0);
  device_.Key(keys::kEnter);  // Yes
  EXPECT_EQ(transfer_ui::EnhancedTransferCommand(transfers_, 1), 0);
  EXPECT_EQ(transfers_.enhancedFlag, 1);
  EXPECT_TRUE(transfers_.context.enhancedTransfer);
  Add("{ HOME D A }", {"1"});
  ASSERT_TRUE(world_.StartVexsim());
  EXPECT_EQ(transfer_ui::SendCommand(transfers_, SendSetKind::All), 0);
  EXPECT_EQ(StoppedMemory().Object({"D"}, "A"), "1");
  // Without the library the same send fails, and says where.
  Add("{ HOME D B }", {"2"});
  ASSERT_TRUE(world_.StartVexsim({"--no-library"}));
  EXPECT_LT(transfer_ui::SendCommand(transfers_, SendSetKind::Changed), 0);
  EXPECT_THAT(messages_.Buffer().Text(), HasSubstr("Cannot "));
  EXPECT_EQ(StoppedMemory().Object({"D"}, "B"), std::nullopt);
  // Off asks nothing.
  EXPECT_EQ(transfer_ui::EnhancedTransferCommand(transfers_, 0), 0);
  EXPECT_FALSE(transfers_.context.enhancedTransfer);
}

// Q pressed while the Kermit program runs: only Jovix reads it; the run is
// interrupted, the script's error path cleans the calculator up, and the
// message names the step.
TEST_F(ScreenSend, QCancelsTheRunAndTheCalculatorIsCleanedUp) {
  Variable* a = Add("{ HOME D A }", {"1"});
  Variable* b = Add("{ HOME D B }", {"2"});
  ASSERT_TRUE(world_.StartVexsim());
  device_.Keys("q");
  const ErrorCode rc = transfer_ui::SendCommand(transfers_, SendSetKind::All);
  EXPECT_EQ(messages_.Buffer().LastCode(), msg::kKermitError);
  EXPECT_LT(rc, 0);
  EXPECT_THAT(messages_.Buffer().Text(), ::testing::MatchesRegex("Cannot [a-z ]+;\nKermit error message: Interrupted"));
  EXPECT_EQ(a->changed + b->changed, 2);
  CalculatorMemory memory = StoppedMemory();
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

}  // namespace
}  // namespace jov::integration
