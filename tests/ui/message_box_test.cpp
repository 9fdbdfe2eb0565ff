/*
 * Checks message boxes from layout to the button code they return. OpenMessageBox draws the box
 * and takes focus and capture, RunMessageBox reads input until a button is decided, and
 * CloseMessageBox gives everything back. Input is queued on device_ before the run. The bool
 * argument picks the paged box or the ordinary one, which can be open together.
 */
#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

using console::kLeftButton;
using namespace jov::keys;

// The editor window, its focus and its status text are the state that a closed box has to restore.
class MessageBoxTest : public UiFixture {
 protected:
  MessageBoxTest() {
    editor_ = kit_.OpenWindow(20, 80, slot::kEditWinText);
    input_.SetFocusWindow(editor_);
    boxes_->SetHelp([this](int context) { helpShown_.push_back(context); });
    status_->SetStatusText("Editor hint", kStatusDefault);
  }
  kit::WindowGeometry Box() {
    kit::WindowGeometry g;
    kit_.Geometry(boxes_->BoxWindow(false), g);
    return g;
  }
  // Opens, runs and closes an ordinary box with help context 42. A failed open skips the run and
  // is returned as it is, and the close is made in both cases.
  int Run(int b1, int b2, int b3, int b4, std::string_view text = "Question?") {
    int r = boxes_->OpenMessageBox(" Title ", text, b1, b2, b3, b4, 42, 0, 0);
    if (r == 0) r = boxes_->RunMessageBox(0, false);
    boxes_->CloseMessageBox(false);
    return r;
  }
  kit::Handle editor_ = 0;
  std::vector<int> helpShown_;
};

// Two text lines and three more rows give 5. Across, two buttons of 8 with 4 columns before,
// between and after them give 28, more than the 19 the text needs. Centred on 80 by 25 that is
// column 26, row 10.
TEST_F(MessageBoxTest, TwoLinesWithOkAndHelpLayout) {
  ASSERT_EQ(boxes_->OpenMessageBox(" Save ", "Line one\nSecond line", button::kOk, button::kHelp, 0, 0, 0, 0, 0), 0);
  kit::WindowGeometry g = Box();
  EXPECT_EQ(g.viewRows, 5);
  EXPECT_EQ(g.viewColumns, 28);  // the buttons need more than 11 + 8
  EXPECT_EQ(g.screenColumn, 26);
  EXPECT_EQ(g.screenRow, 10);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Save \xC4"), std::string::npos);
  EXPECT_EQ(Row(11).substr(26, 15), "    Line one   ");
  EXPECT_EQ(Row(12).substr(26, 15), "    Second line");
  // The buttons start at box columns 4 and 16; the O is character 3 of its button and the H
  // character 2.
  EXPECT_EQ(Row(14).substr(26, 28), "    <  OK  >    < Help >    ");
  // Hot letters in slot 19 (Day: 0x1F), the rest in slot 18 (0x17).
  EXPECT_EQ(device_.AttrAt(14, 26 + 4 + 3), 0x1F);
  EXPECT_EQ(device_.AttrAt(14, 26 + 4 + 4), 0x17);
  EXPECT_EQ(device_.AttrAt(14, 26 + 16 + 2), 0x1F);
  boxes_->CloseMessageBox(false);
}

// The text takes 40 columns and the margins 8. The button then starts at 4 + 16 = 20.
TEST_F(MessageBoxTest, WideTextWidensTheBoxAndButtonsAreCentred) {
  const std::string line(40, 'w');
  ASSERT_EQ(boxes_->OpenMessageBox("", line, button::kOk, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(Box().viewColumns, 48);
  // One button of 8 needs 16: it moves right by (48 - 16) / 2.
  EXPECT_EQ(Row(Box().screenRow + 3).substr(Box().screenColumn + 20, 8), "<  OK  >");
  boxes_->CloseMessageBox(false);
}

TEST_F(MessageBoxTest, MoreThanFifteenLinesShowTheFirstFifteen) {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "row " + std::to_string(i) + "\n";
  ASSERT_EQ(boxes_->OpenMessageBox("", text, button::kOk, 0, 0, 0, 0, 0, 0), 0);
  // Fifteen lines and the same three extra rows.
  EXPECT_EQ(Box().viewRows, 18);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("row 15"), std::string::npos);
  EXPECT_EQ(screen.find("row 16"), std::string::npos);
  boxes_->CloseMessageBox(false);
}

// The text has 82 characters and a line holds 52. Broken after "GAMES\" it gives lines of 39 and
// 43.
TEST_F(MessageBoxTest, ALongPathIsWrappedNotCut) {
  const std::string path = "C:\\APPLICATIONS\\GAMES\\VERYLONGDIRECTORY\\ANOTHERDIRECTORY\\PROG.APP";
  ASSERT_EQ(boxes_->OpenMessageBox("", "Cannot open file " + path, button::kOk, 0, 0, 0, 0, 0, 0), 0);
  const kit::WindowGeometry g = Box();
  EXPECT_LE(g.viewColumns, 60);
  std::string shown;
  // Leaves out the blank row above the text, and the blank row and button row below it.
  for (int r = 1; r < g.viewRows - 2; ++r) {
    std::string line = Row(g.screenRow + r).substr(static_cast<size_t>(g.screenColumn + 4),
                                                   static_cast<size_t>(g.viewColumns - 4));
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_LE(line.size(), 52u);
    shown += line;
  }
  // Broken after a backslash, nothing lost.
  EXPECT_EQ(shown, "Cannot open file " + path);
  boxes_->CloseMessageBox(false);
}

// The middle row is 25 / 2 = 12. A one-line box has 4 rows, so above it takes rows 6 to 9 and
// below it starts at 14.
TEST_F(MessageBoxTest, PlacementAboveAndBelowTheMiddleForSmallBoxes) {
  boxes_->OpenMessageBox("", "x", button::kOk, 0, 0, 0, 0, -1, 0);
  EXPECT_EQ(Box().screenRow, 25 / 2 - 4 - 2);
  boxes_->CloseMessageBox(false);
  boxes_->OpenMessageBox("", "x", button::kOk, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(Box().screenRow, 25 / 2 + 2);
  boxes_->CloseMessageBox(false);
}

// Letters work in either case. A key with no meaning sounds the tone and leaves the box open, so
// {'z', 'y'} gives one tone and then Yes.
TEST_F(MessageBoxTest, KeysChooseButtons) {
  struct Case {
    std::vector<uint16_t> keys;
    int result;
    int errorTones;
  };
  const Case cases[] = {
      {{kEnter}, button::kYes, 0},
      {{kTab, kEnter}, button::kNo, 0},
      {{kTab, kTab, kTab, kEnter}, button::kYes, 0},  // Tab wraps past Cancel
      {{kShiftTab, kEnter}, button::kCancel, 0},
      {{'n'}, button::kNo, 0},
      {{'C'}, button::kCancel, 0},
      {{'z', 'y'}, button::kYes, 1},
      {{kEsc}, button::kCancel, 0},
      {{kPgDn, kEsc}, button::kCancel, 1},  // not a paged box
  };
  for (const Case& c : cases) {
    // Tones add up in heard_, so it is emptied for each case.
    heard_.clear();
    for (uint16_t k : c.keys) device_.Key(k, k == kShiftTab ? console::kShiftLeft : 0);
    EXPECT_EQ(Run(button::kYes, button::kNo, button::kCancel, 0), c.result) << "keys from " << std::hex << c.keys[0];
    EXPECT_EQ(ErrorTones(), c.errorTones) << "keys from " << std::hex << c.keys[0];
  }
}

// The C is left to Cancel, which stands in the same box.
TEST_F(MessageBoxTest, HotLetterOfChangeIsItsA) {
  device_.Key('a');
  EXPECT_EQ(Run(button::kChange, button::kSkip, button::kCancel, 0), button::kChange);
}

TEST_F(MessageBoxTest, EscWithoutACancelButtonStillGivesThree) {
  device_.Key(kEsc);
  EXPECT_EQ(Run(button::kOk, 0, 0, 0), button::kCancel);
}

// Help is handled inside the run and is never its result.
TEST_F(MessageBoxTest, HelpByLetterOrF1ShowsHelpAndKeepsTheBoxOpen) {
  device_.Key('h').Key(kF1).Key(kTab).Key(kEnter);
  // After help the focus is back on the first button; Tab then reaches No.
  EXPECT_EQ(Run(button::kYes, button::kNo, button::kCancel, button::kHelp), button::kNo);
  EXPECT_EQ(helpShown_, (std::vector<int>{42, 42}));
}

// Opened by hand and not through Run, because the clicks need the box's position before it runs.
// The buttons cover columns 4 to 11 and 16 to 23, so 13 falls in the gap and 20 on No.
TEST_F(MessageBoxTest, ClickOnAButtonChoosesItElsewhereSoundsTheErrorTone) {
  ASSERT_EQ(boxes_->OpenMessageBox("", "Question?", button::kYes, button::kNo, 0, 0, 0, 0, 0), 0);
  const kit::WindowGeometry g = Box();
  const int buttonRow = g.screenRow + g.viewRows - 1;
  device_.Click(g.screenRow, g.screenColumn + 5)  // on the text
      .Click(buttonRow, g.screenColumn + 13)      // between the buttons
      .Click(buttonRow, g.screenColumn + 20);     // on " No "
  EXPECT_EQ(boxes_->RunMessageBox(0, false), button::kNo);
  EXPECT_EQ(ErrorTones(), 2);
  boxes_->CloseMessageBox(false);
}

// A failed open is remembered: running gives its code again instead of waiting for input to a box
// that isn't there. The next successful open clears it.
TEST_F(MessageBoxTest, InvalidButtonsOrEmptyTextOpenNothingAndStick) {
  EXPECT_EQ(boxes_->OpenMessageBox("", "x", 0, 0, 0, 0, 0, 0, 0), msg::kInvalidBox);
  EXPECT_EQ(boxes_->RunMessageBox(0, false), msg::kInvalidBox);
  boxes_->CloseMessageBox(false);
  EXPECT_EQ(boxes_->OpenMessageBox("", "x", 1, 10, 0, 0, 0, 0, 0), msg::kInvalidBox);
  EXPECT_EQ(boxes_->OpenMessageBox("", "", 1, 0, 0, 0, 0, 0, 0), msg::kInvalidBox);
  EXPECT_EQ(boxes_->BoxWindow(false), 0);
  // The next good box works again.
  device_.Key(kEnter);
  EXPECT_EQ(Run(button::kOk, 0, 0, 0), button::kOk);
}

TEST_F(MessageBoxTest, BoxTakesFocusCaptureAndTheStatusLineAndGivesThemBack) {
  ASSERT_EQ(boxes_->OpenMessageBox("", "Question?", button::kOk, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(input_.FocusWindow(), boxes_->BoxWindow(false));
  EXPECT_EQ(Row(24).substr(1, 10), "Esc=Cancel");
  ASSERT_GE(input_.AddMouseRegion(editor_, -1, -1, -1, -1), 0);
  // The editor has a region and had the focus before, but while the box is open its keys go to the
  // box.
  device_.Key('x', 0);  // a key typed during the box: the error tone
  device_.Key(kEnter);
  EXPECT_EQ(boxes_->RunMessageBox(0, false), button::kOk);
  boxes_->CloseMessageBox(false);
  EXPECT_EQ(input_.FocusWindow(), editor_);
  EXPECT_EQ(Row(24).substr(1, 11), "Editor hint");
  device_.Click(3, 3);
  EXPECT_EQ(NextEvent(editor_), ev::kMouseEnter);  // the capture is gone
}

TEST_F(MessageBoxTest, NothingStaysQueuedForAClosedBox) {
  ASSERT_EQ(boxes_->OpenMessageBox("", "Question?", button::kOk, 0, 0, 0, 0, 0, 0), 0);
  const kit::WindowGeometry g = Box();
  // A click on OK, and the pointer moving on before the box has gone.
  device_.Click(g.screenRow + g.viewRows - 1, g.screenColumn + 5).Mouse(3, 3, 0);
  EXPECT_EQ(boxes_->RunMessageBox(0, false), button::kOk);
  // Polling brings the pointer's move into the input queue while the box still exists. Without the
  // check that something is queued, the count of 0 after closing would prove nothing.
  for (int i = 0; i < 3; ++i) input_.GetEvent(kPollOnly, nullptr);
  EXPECT_GT(input_.QueuedCount(), 0u);
  boxes_->CloseMessageBox(false);
  EXPECT_EQ(input_.QueuedCount(), 0u);
}

// Empty text is accepted here because the last argument asks for 5 text rows, which makes 8 in
// all. A page key ends the run with the button's code but leaves the box open, so the caller can
// fill in the new page and run it again. Focus is given back in steps, from the ordinary box to
// the paged one and then to the editor.
TEST_F(MessageBoxTest, PagedBoxTurnsPagesAndCanLieUnderAnOrdinaryOne) {
  ASSERT_EQ(boxes_->OpenMessageBox(" Help ", "", button::kPreviousPage, button::kNextPage, button::kCancel, 0, 0, 0, 5), 0);
  kit::WindowGeometry g;
  kit_.Geometry(boxes_->PagedWindow(), g);
  EXPECT_EQ(g.viewRows, 8);
  EXPECT_EQ(g.viewColumns, 60);
  device_.Key(kPgDn).Key(kPgUp);
  EXPECT_EQ(boxes_->RunMessageBox(0, true), button::kNextPage);
  EXPECT_EQ(boxes_->RunMessageBox(0, true), button::kPreviousPage);
  device_.Key(kEnter);
  EXPECT_EQ(Run(button::kOk, 0, 0, 0), button::kOk);
  EXPECT_EQ(input_.FocusWindow(), boxes_->PagedWindow());
  EXPECT_TRUE(kit_.IsShown(boxes_->PagedWindow()));
  boxes_->CloseMessageBox(true);
  EXPECT_EQ(input_.FocusWindow(), editor_);
}

// The OK code is turned into 0. The second call needs no key, since its box never opens.
TEST_F(MessageBoxTest, ShowMessageReturnsZeroOrTheOpenFailure) {
  device_.Key(kEnter);
  EXPECT_EQ(boxes_->ShowMessage(" About ", "Jovix", 0), 0);
  EXPECT_EQ(boxes_->ShowMessage(" About ", "", 0), msg::kInvalidBox);
}

// An empty line between two breaks is kept. A word with no place to break is cut at 52, here into
// 52 and 18.
TEST(BoxLinesTest, SplitsAtBreaksAndWrapsLongLines) {
  EXPECT_EQ(BoxLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  const std::string word(70, 'q');
  const auto lines = BoxLines(word);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 52u);
  EXPECT_EQ(lines[0] + lines[1], word);
}

}  // namespace
}  // namespace jov::ui
