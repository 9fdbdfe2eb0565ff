/*
 * Checks the operations that change whole lines or ranges of a window's grid: trimming, counting,
 * inserting blank lines, deleting a range and joining two lines. The links to the rest of the
 * editor only record here, so the tests can tell which line was entered and whether a line or
 * merely the window was marked as changed. Expected text is read through Lines(), which goes by
 * the window's line count; after an operation that leaves the count stale, RecountLines has to run
 * first. Rows and columns count from 0, and the end column of a range is not part of it.
 */
#include "editor/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view.h"
#include "editor_fixture.h"

namespace jov::editor {
namespace {

using Text = std::vector<std::string>;

using LineEditTest = EditorFixture;

TEST_F(LineEditTest, TrimmingKeepsOneRunOfCharactersFromColumnZero) {
  EditWindow& w = Open();
  w.grid.WriteChars(0, 0, "AB   ");
  w.grid.WriteChars(1, 0, "A");
  w.grid.WriteChars(1, 3, "B  ");
  w.grid.WriteChars(2, 0, "    ");
  w.grid.WriteChars(3, 2, "X");
  // Trimming works at both ends of the text: blanks after it are dropped, and cells never written
  // before or between characters become blanks. Row 1 has "A" at column 0 and "B" at 3, so columns
  // 1 and 2 are filled and the length is 4. A row of blanks alone ends up empty.
  for (int r = 0; r < 4; ++r) TrimLine(w, r);
  EXPECT_EQ(w.grid.LineLength(0), 2);
  EXPECT_EQ(std::string(w.grid.Line(1).View()), "A  B");
  EXPECT_EQ(w.grid.LineLength(1), 4);
  EXPECT_EQ(w.grid.Char(2, 0), 0);
  EXPECT_EQ(std::string(w.grid.Line(3).View()), "  X");
}

TEST_F(LineEditTest, TheLineCountEndsAtTheLastNonEmptyLine) {
  EditWindow& w = Open();
  Fill({"A", "", "", "B"});
  EXPECT_EQ(w.lineCount, 4);
  // With "B" gone the two empty lines above it count no longer, so the count falls from 4 to 1 and
  // not to 3.
  w.grid.ClearRows(3, 1);
  RecountLines(w);
  EXPECT_EQ(w.lineCount, 1);
}

struct InsertCase {
  const char* name;
  int row;
  int count;
  Text after;
};

class InsertBlankLinesTest : public EditorFixture, public ::testing::WithParamInterface<InsertCase> {};

// The result 0 says that no line had to be dropped to make room. The window counts as modified
// even where the blank lines fall after the last text and the recount leaves them out.
TEST_P(InsertBlankLinesTest, OpensEmptyLinesBeforeTheRow) {
  EditWindow& w = Open();
  Fill({"A", "B", "C"});
  EXPECT_EQ(InsertBlankLines(state_, w, GetParam().row, GetParam().count), 0);
  RecountLines(w);
  EXPECT_EQ(Lines(), GetParam().after);
  EXPECT_TRUE(w.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertBlankLinesTest,
    ::testing::Values(InsertCase{"AtTop", 0, 2, {"", "", "A", "B", "C"}},
                      InsertCase{"InTheMiddle", 2, 1, {"A", "B", "", "C"}},
                      InsertCase{"PastTheEndAddsNoLine", 3, 5, {"A", "B", "C"}}),
    CaseName());

TEST_F(LineEditTest, InsertingInAFullImmediateWindowReportsTheDroppedLines) {
  EditWindow& w = Open(WindowKind::Immediate, 25);
  Text lines;
  for (int i = 0; i < 24; ++i) lines.push_back("L" + std::to_string(i));
  Fill(lines);
  // The window is full with 24 lines, so one insertion costs the oldest, "L0", and 1 is returned.
  // The rows above the gap move up by one: "L9" goes from row 9 to 8, the blank line lands on row
  // 9, and "L10" stays on row 10. A row number kept across the call is off by the value returned.
  EXPECT_EQ(InsertBlankLines(state_, w, 10, 1), 1);
  EXPECT_EQ(w.lineCount, 24);
  // Row 10 was row 11 before the oldest line went.
  EXPECT_EQ(std::string(w.grid.Line(8).View()), "L9");
  EXPECT_EQ(w.grid.Char(9, 0), 0);
  EXPECT_EQ(std::string(w.grid.Line(10).View()), "L10");
}

// `entered` and `marked` are expectations for the recorded links; the four numbers of the range
// may come in either order.
struct DeleteCase {
  const char* name;
  int row1, col1, row2, col2;
  Text after;
  int cursorRow, cursorColumn;
  bool entered;  // the range spanned rows
  bool marked;   // the line was marked changed rather than only the window
};

class DeleteRangeTest : public EditorFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRangeTest, RemovesTheRangeAndJoinsTheRest) {
  const DeleteCase& c = GetParam();
  EditWindow& w = Open();
  Fill({"ALPHA", "BRAVO", "CHARLIE", "DELTA"});
  DeleteRange(state_, w, c.row1, c.col1, c.row2, c.col2);
  EXPECT_EQ(Lines(), c.after);
  const ViewState v = GetView(w);
  EXPECT_EQ(v.cursorRow, c.cursorRow);
  EXPECT_EQ(v.cursorColumn, c.cursorColumn);
  EXPECT_EQ(links_.entered, c.entered ? std::vector<int>{c.cursorRow} : std::vector<int>{});
  // When only whole lines go, no remaining line has new text, so no line is marked and the
  // modified flag of the window alone is set.
  EXPECT_EQ(links_.changes, c.marked ? 1 : 0);
  EXPECT_TRUE(w.modified);
  EXPECT_EQ(links_.selectionClears, 1);
}

// From row 0, column 2 to row 2, column 4, "AL" of "ALPHA" is joined to "LIE" of "CHARLIE". A
// range that ends at column 0 takes nothing of its last row: with a start at column 0 that row
// moves up unchanged, and with a start in the middle it is not joined either. An end row past the
// text means the end of the text, whatever its column.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteRangeTest,
    ::testing::Values(
        DeleteCase{"WithinALine", 1, 1, 1, 3, {"ALPHA", "BVO", "CHARLIE", "DELTA"}, 1, 1, false, true},
        DeleteCase{"MiddleToMiddle", 0, 2, 2, 4, {"ALLIE", "DELTA"}, 0, 2, true, true},
        DeleteCase{"PositionsInEitherOrder", 2, 4, 0, 2, {"ALLIE", "DELTA"}, 0, 2, true, true},
        DeleteCase{"WholeLines", 1, 0, 3, 0, {"ALPHA", "DELTA"}, 1, 0, true, false},
        DeleteCase{"FromColumnZeroToAMiddle", 1, 0, 2, 2, {"ALPHA", "ARLIE", "DELTA"}, 1, 0, true, true},
        // The first row is cut; the next row stays a line of its own.
        DeleteCase{"MiddleToColumnZero", 0, 3, 1, 0, {"ALP", "BRAVO", "CHARLIE", "DELTA"}, 0, 3, true, true},
        DeleteCase{"BeyondTheEndMeansToTheEnd", 2, 3, 40, 7, {"ALPHA", "BRAVO", "CHA"}, 2, 3, true, true},
        DeleteCase{"EverythingFromTheTop", 0, 0, 9, 9, {}, 0, 0, true, false}),
    CaseName());

TEST_F(LineEditTest, DeletingAnEmptyRangeChangesNothing) {
  EditWindow& w = Open();
  Fill({"ALPHA"});
  DeleteRange(state_, w, 0, 2, 0, 2);
  // A negative row is refused and not moved to 0, which would have cut "ALP".
  DeleteRange(state_, w, -1, 0, 0, 3);
  EXPECT_EQ(Lines(), Text{"ALPHA"});
  EXPECT_FALSE(w.modified);
  EXPECT_EQ(links_.changes, 0);
}

TEST_F(LineEditTest, AJoinTooLongForTheRowIsBrokenWithABackslashAndLosesNothing) {
  EditWindow& w = Open();
  const std::string first = std::string(70, 'a');
  const std::string second = "0123456789" + std::string(60, 'b');
  Fill({first, second, "LAST"});
  // Keep 70 characters of the first line, drop the first 2 of the second.
  DeleteRange(state_, w, 0, 70, 1, 2);
  const std::string rest = second.substr(2);
  const std::string row0 = first + rest.substr(0, 7) + "\\";
  EXPECT_EQ(Lines(), (Text{row0, rest.substr(7), "LAST"}));
  EXPECT_EQ(row0.size(), 78u);
}

TEST_F(LineEditTest, CellsTheGridClearsTakeTheTextClassOfTheWindowKind) {
  EditWindow& w = Open(WindowKind::Immediate);
  Fill({"1 2 +", "3"});
  // The whole first line is painted as selected, so a cleared cell that kept its old class would
  // show up below.
  for (int c = 0; c < 5; ++c) w.grid.SetClass(0, c, colour::kImmedSelect);
  DeleteRange(state_, w, 0, 1, 1, 1);
  EXPECT_EQ(Lines(), Text{"1"});
  EXPECT_EQ(w.grid.Char(0, 1), 0);
  EXPECT_EQ(w.grid.Class(0, 1), colour::kImmedText);
  EXPECT_EQ(w.grid.Class(1, 0), colour::kImmedText);
}

TEST_F(LineEditTest, TheHelpWindowRefusesDeletion) {
  EditWindow& w = Open(WindowKind::Help);
  Fill({"TOPIC"});
  DeleteRange(state_, w, 0, 0, 0, 3);
  EXPECT_EQ(Lines(), Text{"TOPIC"});
  EXPECT_EQ(ErrorTones(), 1);
}

// `column` is where the cursor stands when the join is asked for. The next line is attached there
// or at the end of the text, whichever is further right.
struct JoinCase {
  const char* name;
  Text before;
  int column;
  Text after;
  int cursorColumn;  // -1: refused
};

class JoinLinesTest : public EditorFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinLinesTest, AppendsTheNextLineOrRefusesWithATone) {
  const JoinCase& c = GetParam();
  EditWindow& w = Open();
  Fill(c.before);
  JoinLines(state_, w, 0, c.column);
  EXPECT_EQ(Lines(), c.after);
  // A refusal must come before anything is touched: one tone, the text as it was, no line entered
  // and none marked.
  if (c.cursorColumn < 0) {
    EXPECT_EQ(ErrorTones(), 1);
    EXPECT_TRUE(links_.entered.empty());
    EXPECT_EQ(links_.changes, 0);
    return;
  }
  EXPECT_EQ(ErrorTones(), 0);
  EXPECT_EQ(GetView(w).cursorColumn, c.cursorColumn);
  EXPECT_EQ(links_.entered, std::vector<int>{0});
  EXPECT_EQ(links_.changes, 1);
}

const std::string k40(40, 'x');
const std::string k38(38, 'y');
const std::string k39(39, 'y');

// "1 2" ends at column 3, so a cursor at 0 joins at 3, while one at 5 leaves two blanks first. 40
// + 38 characters fill the 78 cells exactly and 40 + 39 are refused. From column 77 the two
// characters of "BC" would need 79 cells, so that is refused as well; a join never breaks a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinLinesTest,
    ::testing::Values(JoinCase{"AtTheEnd", {"1 2", "+", "END"}, 0, {"1 2+", "END"}, 3},
                      JoinCase{"TrailingBlanksDoNotCount", {"1 2   ", "+"}, 0, {"1 2+"}, 3},
                      JoinCase{"AfterTheEndLeavesBlanks", {"1 2", "+"}, 5, {"1 2  +"}, 5},
                      JoinCase{"AnEmptyNextLine", {"A", "", "B"}, 0, {"A", "B"}, 1},
                      JoinCase{"ExactlyTheLineLength", {k40, k38}, 0, {k40 + k38}, 40},
                      JoinCase{"OneTooMany", {k40, k39}, 0, {k40, k39}, -1},
                      JoinCase{"PastTheLastColumn", {"A", "BC"}, 77, {"A", "BC"}, -1}),
    CaseName());

}  // namespace
}  // namespace jov::editor
