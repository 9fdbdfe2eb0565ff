/*
 * Queues keys and mouse events on the headless console, lets the editor loop handle them, and then
 * reads the window places, the text and the cursor. Queued input has no effect until RunUntilIdle
 * or RunRound is called, so a test that needs a state in between runs the loop at that point.
 * Places() gives a pair of screen rows per window, the title line first and the last row second.
 */
#include "editor/editor_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_files.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

using Rows = std::vector<std::pair<int, int>>;

class EditorLoopTest : public WindowFixture {
 protected:
  EditorLoopTest() {
    settings_.SetValue(SettingId::CommentAlign, 0);
    EXPECT_EQ(windows_.SetUp(), kOk);
  }
};

TEST_F(EditorLoopTest, AnIdleRoundWaitsOnceWhateverTheNumberOfWindows) {
  windows_.ToggleSplit();
  windows_.ToggleImmediateWindow();
  ASSERT_EQ(windows_.WindowCount(), 3u);
  RunUntilIdle();
  // Each empty poll of the headless console lets one tick pass.
  const uint32_t before = clock_.Ticks();
  EXPECT_FALSE(loop_.RunRound());
  // Polling once per window would take three ticks here, one for each open window.
  EXPECT_EQ(clock_.Ticks() - before, 1u);
}

TEST_F(EditorLoopTest, TypedCommandsAreUpperCasedWhenTheLineIsLeft) {
  const ConversionFiles files("dup\nswap\n", settings_);
  windows_.State().commands = &files.conversions;

  device_.Keys("dup swap").Key(keys::kEnter).Keys("drop");
  RunUntilIdle();
  ManagedWindow& w = windows_.Active();
  // Enter left row 0, so it was converted with the names of the file; row 1 still holds the cursor
  // and stays as typed, and dirty.
  EXPECT_EQ(LineOf(w, 0), "DUP SWAP");
  EXPECT_EQ(LineOf(w, 1), "drop");
  EXPECT_EQ(GetView(w.edit).cursorRow, 1);
  EXPECT_EQ(GetView(w.edit).cursorColumn, 4);
  EXPECT_TRUE(windows_.State().lineDirty);
}

TEST_F(EditorLoopTest, EditingKeysWorkInTheCurrentLine) {
  // Two Lefts put the cursor at column 2, Backspace removes "B", Del removes "C", and "x" goes
  // between "A" and "D", which leaves the cursor at column 2 of "AxD".
  device_.Keys("ABCD").Key(keys::kLeft).Key(keys::kLeft).Key(keys::kBackspace).Key(keys::kDel).Keys("x");
  device_.Key(keys::kEnter).Keys("NEXT").Key(keys::kHome).Key(keys::kBackspace);
  RunUntilIdle();
  ManagedWindow& w = windows_.Active();
  // Enter split "AxD" before the "D"; Backspace at the start joined again.
  EXPECT_EQ(LineOf(w, 0), "AxNEXTD");
  EXPECT_EQ(w.edit.lineCount, 1);
  EXPECT_EQ(GetView(w.edit).cursorColumn, 2);
}

TEST_F(EditorLoopTest, TheWindowKeysSplitResizeAndOpenTheImmediateWindow) {
  device_.Key(0x5900);  // Shift+F6
  RunUntilIdle();
  EXPECT_EQ(Places(), (Rows{{1, 11}, {12, 23}}));
  device_.Key(0x3E00);  // F4
  RunUntilIdle();
  EXPECT_EQ(Places(), (Rows{{1, 10}, {11, 23}}));
  device_.Key(0x5700);  // Shift+F4
  RunUntilIdle();
  EXPECT_EQ(Places(), (Rows{{1, 11}, {12, 23}}));
  device_.Key(0x5A00);  // Shift+F7
  RunUntilIdle();
  EXPECT_EQ(windows_.Active().edit.kind, WindowKind::Immediate);
  EXPECT_EQ(windows_.WindowCount(), 3u);
  device_.Key(0x4000);  // F6
  RunUntilIdle();
  EXPECT_EQ(&windows_.Active(), &windows_.WindowAt(0));
}

TEST_F(EditorLoopTest, AClickInAnotherWindowActivatesItAndPlacesTheCursor) {
  windows_.ToggleSplit();
  ManagedWindow& upper = windows_.WindowAt(0);
  windows_.NextWindow();
  device_.Keys("ONE").Key(keys::kEnter).Keys("TWO");
  RunUntilIdle();
  windows_.NextWindow();
  device_.Keys("x");
  RunUntilIdle();
  device_.Click(3, 6);
  RunUntilIdle();
  EXPECT_EQ(&windows_.Active(), &upper);
  EXPECT_EQ(GetView(upper.edit).cursorRow, 1);
  EXPECT_EQ(GetView(upper.edit).cursorColumn, 5);
  // Typing "x" had made its line dirty; the click must settle that line before the other window
  // takes over.
  EXPECT_FALSE(windows_.State().lineDirty);
}

TEST_F(EditorLoopTest, ADraggedTitleLineMovesTheBoundaryUntilAWindowHasOneRowLeft) {
  windows_.ToggleSplit();
  device_.Mouse(12, 40, 1).Mouse(8, 40, 1);
  RunUntilIdle();
  EXPECT_TRUE(loop_.Dragging());
  EXPECT_EQ(Places(), (Rows{{1, 7}, {8, 23}}));
  EXPECT_NE(Row(8).find("UNTITLED.APP"), std::string::npos);
  // Row 2 would leave the upper window its title line and no text row, so the move is dropped
  // whole: the boundary stays at row 8 and does not stop at the nearest allowed row.
  device_.Mouse(2, 40, 1).Mouse(2, 40, 0);
  RunUntilIdle();
  EXPECT_FALSE(loop_.Dragging());
  EXPECT_EQ(Places(), (Rows{{1, 7}, {8, 23}}));
  device_.Mouse(8, 40, 1).Mouse(3, 40, 1).Mouse(3, 40, 0);
  RunUntilIdle();
  EXPECT_EQ(Places(), (Rows{{1, 2}, {3, 23}}));
}

}  // namespace
}  // namespace jov::editor
