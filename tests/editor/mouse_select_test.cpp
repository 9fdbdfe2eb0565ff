// Selecting with the mouse in the headless console: click, drag, double
// click, a drag held below the window, and the right button's help.

#include <gtest/gtest.h>

#include "editor/mouse_select.h"
#include "editor/text_fixture.h"
#include "editor/context_help_topic.h"

namespace jov::editor {
namespace {

constexpr int kTextRow = 2;     // the first window's first text row on screen
constexpr int kTextColumn = 1;  // and its first text column

class MouseSelectTest : public TextFixture {
 protected:
  // Takes text cells and adds the window's place on the screen. The loop runs after each event, so
  // press, move and release are handled one at a time; a second call with the button still down at
  // another cell is a drag.
  void Button(int row, int column, bool down) {
    device_.Mouse(kTextRow + row, kTextColumn + column, down ? keys::kLeftButton : 0);
    RunUntilIdle();
  }
  // Gives four times -1 without an active selection. Otherwise the end column is the one after the
  // last selected character.
  std::tuple<int, int, int, int> Selected() {
    const Selection& s = State().selection;
    if (!s.Active()) return {-1, -1, -1, -1};
    return {s.startRow, s.startColumn, s.endRow, s.endColumn};
  }
};

TEST_F(MouseSelectTest, AClickPutsTheCursorThereAndLeavesNoSelection) {
  Load({"DUP SWAP", "DROP"}, 0, 0);
  Button(1, 2, true);
  Button(1, 2, false);
  EXPECT_EQ(Cursor(), std::pair(1, 2));
  // The press sets an anchor, but with the release on the same cell the range is empty and does
  // not count as active.
  EXPECT_EQ(Selected(), std::tuple(-1, -1, -1, -1));
}

TEST_F(MouseSelectTest, ADragSelectsFromThePressToThePointer) {
  Load({"DUP SWAP", "DROP"}, 0, 0);
  Button(0, 2, true);
  Button(1, 3, true);
  Button(1, 3, false);
  EXPECT_EQ(Selected(), std::tuple(0, 2, 1, 3));
  EXPECT_EQ(Cursor(), std::pair(1, 3));
  // A drag back before the press turns the range round.
  Button(1, 1, true);
  Button(0, 1, true);
  Button(0, 1, false);
  // The press was at row 1 and the pointer ended at row 0, yet the start comes first: a selection
  // is reported in text order.
  EXPECT_EQ(Selected(), std::tuple(0, 1, 1, 1));
}

TEST_F(MouseSelectTest, ShiftClickExtendsFromTheCursor) {
  // The cursor at column 1 serves as the anchor, because with Shift held the press does not set a
  // new one.
  Load({"DUP SWAP"}, 0, 1);
  device_.Shift(keys::kShiftLeft);
  Button(0, 6, true);
  Button(0, 6, false);
  EXPECT_EQ(Selected(), std::tuple(0, 1, 0, 6));
}

TEST_F(MouseSelectTest, ADoubleClickSelectsTheWordAndASlowOneOnlyMovesTheAnchor) {
  Load({"DUP SWAP DROP"}, 0, 0);
  Button(0, 5, true);
  Button(0, 5, false);
  Button(0, 5, true);
  Button(0, 5, false);
  // The second press comes soon enough after the first and takes all of "SWAP", columns 4 to 7,
  // although the pointer is on its second letter.
  EXPECT_EQ(Selected(), std::tuple(0, 4, 0, 8));
  Button(0, 10, true);
  Button(0, 10, false);
  // One tick more than the limit makes the next press a first click again, so no word is selected.
  device_.Wait(kDoubleClickTicks + 1);
  Button(0, 10, true);
  Button(0, 10, false);
  EXPECT_EQ(Selected(), std::tuple(-1, -1, -1, -1));
  EXPECT_EQ(Cursor(), std::pair(0, 10));
}

TEST_F(MouseSelectTest, HeldBelowTheWindowTheSelectionGoesOnAndTheViewScrolls) {
  Lines lines;
  for (int i = 0; i < 40; ++i) lines.push_back("L" + std::to_string(i));
  Load(lines, 0, 0);
  const int height = GetView(Window()).height;
  Button(0, 1, true);
  device_.Mouse(kTextRow + height + 1, kTextColumn + 1, keys::kLeftButton);  // below the window
  RunUntilIdle();
  // No mouse event arrives in this loop: the passing of time alone moves the selection on, one row
  // for each step while the button is held. The 40 lines leave text to scroll to after height + 5
  // steps on a 25-row screen.
  for (int i = 0; i < height + 5; ++i) {
    device_.Wait(kDragStepTicks);
    RunUntilIdle();
  }
  Button(height + 1, 1, false);
  const auto [startRow, startColumn, endRow, endColumn] = Selected();
  EXPECT_EQ(std::pair(startRow, startColumn), std::pair(0, 1));
  EXPECT_GE(endRow, height + 4);
  EXPECT_GT(GetView(Window()).top, 0);
  EXPECT_EQ(Cursor().first, endRow);
}

TEST_F(MouseSelectTest, TheRightButtonAsksHelpForTheWordThere) {
  Load({"DUP SWAP", "  DUP"}, 0, 0);
  std::vector<std::string> topics;
  // Replaces the help command with one that notes the word it would look up. Without a word there
  // is no topic, so nothing is noted.
  handlers_.Set(ui::Command::kContextHelp, [&](int16_t) {
    if (std::optional<std::string> topic = ContextHelpTopic(State(), Window())) topics.push_back(*topic);
    return int16_t{0};
  });
  device_.Mouse(kTextRow, kTextColumn + 6, keys::kRightButton);
  device_.Mouse(kTextRow, kTextColumn + 6, 0);
  RunUntilIdle();
  EXPECT_EQ(topics, std::vector<std::string>{"SWAP"});
  // The right press also moves the cursor, and the topic is the word under it: column 6 lies
  // within "SWAP".
  EXPECT_EQ(Cursor(), std::pair(0, 6));
  // F1 on the blanks of an indentation has no word.
  Press(keys::kDown);
  Press(keys::kHome);
  Press(keys::kHome);
  Press(keys::kF1);
  // The count is still that of the click on "SWAP"; F1 in the indentation gave only the error
  // tone.
  EXPECT_EQ(topics.size(), 1u);
  EXPECT_EQ(ErrorTones(), 1);
}

}  // namespace
}  // namespace jov::editor
