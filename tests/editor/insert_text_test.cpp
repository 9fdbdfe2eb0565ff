/*
 * Checks how a block of lines is put into a window at the cursor, from the choice of a break point
 * in one long line up to a window that has no rows left. A block travels as packed bytes, which
 * Packed builds, and InsertText returns the number of rows it added, or a negative value when it
 * ran out of rows. The window tests open a window, fill it and place the cursor in that order,
 * since filling writes into the grid that opening creates. The current-line operations are the
 * real ones here, so rows that the insertion leaves behind are truly committed.
 */
#include "editor/insert_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/line_break.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "editor_fixture.h"

namespace jov::editor {
namespace {

using Text = std::vector<std::string>;
using namespace std::string_literals;

// `room` is the number of cells left in the row and `taken` the number of characters that may go
// there before the line is broken. One cell of the room is kept for the backslash that marks the
// break.
struct BreakCase {
  const char* name;
  std::string text;
  int room;
  int taken;
};

class BreakLengthTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakLengthTest, NeverCutsAnEscape) {
  EXPECT_EQ(BreakLength(GetParam().text, GetParam().room), GetParam().taken);
}

// With 78 cells, 77 can hold text. After 75 characters the four of "\047" would end at 79, so the
// piece stops at 75; after 73 they end at exactly 77 and are taken whole. A backslash that begins
// no escape counts as one character, so 76 + 1 = 77. With one cell left only the backslash fits
// and nothing is taken.
INSTANTIATE_TEST_SUITE_P(
    Pieces, BreakLengthTest,
    ::testing::Values(BreakCase{"PlainTextFillsTheRowBeforeTheBackslash", std::string(100, 'A'), 78, 77},
                      BreakCase{"EscapeInTheLastCellsEndsThePiece", std::string(75, 'A') + "\\047" + "BBBB", 78, 75},
                      BreakCase{"EscapeThatFitsIsTakenWhole", std::string(73, 'A') + "\\047" + "BBBB", 78, 77},
                      BreakCase{"EscapeStartingBeforeTheLastCells", std::string(72, 'A') + "\\047" + "BBBB", 78, 77},
                      BreakCase{"TwoCharacterCode", std::string(75, 'A') + "\\<=" + "BB", 78, 75},
                      BreakCase{"LoneBackslashIsOneCharacter", std::string(76, 'A') + "\\x" + "BB", 78, 77},
                      BreakCase{"FewCellsLeft", "ABCDEFGH", 5, 4},
                      BreakCase{"FewCellsLeftEscape", "A\\047B", 5, 1},
                      BreakCase{"OneCellLeft", "ABC", 1, 0}),
    CaseName());

class InsertTextTest : public EditorFixture {
 protected:
  // Comment alignment is off so that a commit does not pad the expected text; the test about
  // committed rows turns it on for itself.
  InsertTextTest() {
    links_.live = &state_;
    settings_.SetValue(SettingId::CommentAlign, 0);
  }
  // Moves the cursor without entering a line, so nothing is committed by the move. Open must come
  // first, as there is no window before it.
  void Cursor(int row, int column) { window_->grid.Kit().SetCursor(window_->grid.Window(), row, column); }
  std::pair<int, int> CursorAt() const {
    const ViewState v = GetView(*window_);
    return {v.cursorRow, v.cursorColumn};
  }
  // Ends each line with a zero byte and the whole block with a byte of value 1. {"NEW", ""}
  // becomes "NEW", two zero bytes and the 1; an empty block is the 1 alone.
  static std::string Packed(const Text& lines) {
    std::string packed;
    for (const std::string& line : lines) packed += line + '\0';
    return packed + '\x01';
  }
};

// `added` is the expected return value, the rows gained and not the lines of the block. The last
// line of a block does not end its row, so inserting a whole line takes an empty string after it.
struct InsertCase {
  const char* name;
  Text before;
  int row, column;
  Text block;
  bool asMacro;
  Text after;
  int added;
  std::pair<int, int> cursor;
};

class InsertTextCaseTest : public InsertTextTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTextCaseTest, InsertsTheBlockAtTheCursor) {
  const InsertCase& c = GetParam();
  Open();
  Fill(c.before);
  Cursor(c.row, c.column);
  EXPECT_EQ(InsertText(state_, *window_, Packed(c.block), c.asMacro), c.added);
  EXPECT_EQ(Lines(), c.after);
  EXPECT_EQ(CursorAt(), c.cursor);
}

const std::string k100 = std::string(50, 'A') + std::string(50, 'B');

// In the pushed tail, 70 + 10 characters and the "Z" pass the row: seven "B" fill it to column 77,
// the backslash takes the last cell, and "BBB" goes down with the "Z" behind it, the cursor
// between them at column 3. A macro's new row starts under the indentation of the row above, so
// "Z" lands at column 2 and the cursor at 3.
INSTANTIATE_TEST_SUITE_P(
    Blocks, InsertTextCaseTest,
    ::testing::Values(
        InsertCase{"IntoALine", {"AD"}, 0, 1, {"BC"}, false, {"ABCD"}, 0, {0, 3}},
        InsertCase{"PastTheEndGoesToTheEnd", {"AB"}, 0, 9, {"C"}, false, {"ABC"}, 0, {0, 3}},
        InsertCase{"LinesWithTheTailAfterThem", {"XY"}, 0, 1, {"AB", "CD"}, false, {"XAB", "CDY"}, 1, {1, 2}},
        InsertCase{"WholeLinesBeforeALine", {"OLD"}, 0, 0, {"NEW", ""}, false, {"NEW", "OLD"}, 1, {1, 0}},
        InsertCase{"LongLineBrokenInTwoRows", {}, 0, 0, {k100}, false,
                   {k100.substr(0, 77) + "\\", k100.substr(77)}, 1, {1, 23}},
        InsertCase{"TailPushedOntoARowOfItsOwn", {std::string(70, 'A') + "Z"}, 0, 70, {"BBBBBBBBBB"}, false,
                   {std::string(70, 'A') + "BBBBBBB\\", "BBBZ"}, 1, {1, 3}},
        InsertCase{"MacroMarkPlacesTheCursor", {}, 0, 0, {"ONE \\cTWO"}, true, {"ONE TWO"}, 0, {0, 4}},
        InsertCase{"MacroWithoutMarkEndsAfterTheText", {}, 0, 0, {"ONE TWO"}, true, {"ONE TWO"}, 0, {0, 7}},
        InsertCase{"MacroTabStops", {}, 0, 0, {"A\\tB\\t\\TC"}, true, {"A C"}, 0, {0, 3}},
        InsertCase{"MacroNewRowIndented", {"  X"}, 0, 3, {"Y", "Z"}, true, {"  XY", "  Z"}, 1, {1, 3}},
        InsertCase{"BackslashNotAMacroCommandIsText", {}, 0, 0, {"A\\047"}, true, {"A\\047"}, 0, {0, 5}},
        InsertCase{"EmptyBlock", {"AB"}, 0, 1, {}, false, {"AB"}, 0, {0, 1}}),
    CaseName());

TEST_F(InsertTextTest, APastedLongLineNeverSplitsAnEscape) {
  Open();
  // The escape would run from column 75 to 78, so the backslash goes into column 75 and the row
  // ends two cells short of full.
  const std::string line = std::string(75, 'A') + "\\047" + std::string(30, 'B');
  EXPECT_EQ(InsertText(state_, *window_, Packed({line}), false), 1);
  EXPECT_EQ(Lines(), (Text{std::string(75, 'A') + "\\", "\\047" + std::string(30, 'B')}));
}

TEST_F(InsertTextTest, RowsLeftBehindAreCommittedButNotTheCursorsRow) {
  settings_.SetValue(SettingId::CommentAlign, 41);
  Open();
  EXPECT_EQ(InsertText(state_, *window_, Packed({"/A @ c", "/B @ c"}), false), 1);
  // Row 0 was left and committed: "/" became the four characters "\047", and 5 characters plus 35
  // blanks put the "@" in the 41st column. Row 1 holds the cursor and waits, still dirty.
  EXPECT_EQ(Lines(), (Text{"\\047A" + std::string(35, ' ') + "@ c", "/B @ c"}));
  EXPECT_TRUE(state_.lineDirty);
}

TEST_F(InsertTextTest, TheImmediateWindowCommitsNothing) {
  Open(WindowKind::Immediate);
  EXPECT_EQ(InsertText(state_, *window_, Packed({"/A", "/B"}), false), 1);
  EXPECT_EQ(Lines(), (Text{"/A", "/B"}));
}

TEST_F(InsertTextTest, TheHelpWindowRefusesText) {
  Open(WindowKind::Help);
  EXPECT_EQ(InsertText(state_, *window_, Packed({"X"}), false), 0);
  EXPECT_EQ(window_->lineCount, 0);
  EXPECT_EQ(ErrorTones(), 1);
}

TEST_F(InsertTextTest, AFullWindowRefusesTheRowsAndKeepsTheText) {
  Open();
  // A window opens with the rows of one screen; Fill writes straight into the grid, so the rows
  // must exist before it.
  ASSERT_EQ(EnsureRows(state_, *window_, 417, true), 0);
  Fill(Text(417, "L"));
  Cursor(416, 1);
  // "A" joins row 416 and "B" gets one more row, the 418th; the row for "C" is refused. What was
  // inserted by then is not taken back.
  EXPECT_LT(InsertText(state_, *window_, Packed({"A", "B", "C"}), false), 0);
  EXPECT_EQ(reported_, std::vector<int>{500});
  EXPECT_EQ(window_->lineCount, 418);
  EXPECT_EQ(std::string(window_->grid.Line(416).View()), "LA");
  EXPECT_EQ(std::string(window_->grid.Line(417).View()), "B");
}

}  // namespace
}  // namespace jov::editor
