/*
 * Checks how an edit window's grid takes in a variable's packed text, grows with it and writes it
 * back. LoadVariable stores and lets go of the variable shown before, then fills the grid and
 * links window and variable to each other. StoreVariable packs the grid again if the window is
 * marked modified, and EnsureRows makes room or refuses. A test that wants its direct grid changes
 * stored must therefore set w.modified. Refusals show up as message numbers in reported_.
 */
#include "editor/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/view.h"
#include "editor_fixture.h"

namespace jov::editor {
namespace {

using namespace std::string_literals;

using TextBufferTest = EditorFixture;

// The edit window's line limit follows the line length: one row past the
// last line is always kept.
struct LimitCase {
  int16_t lineLength;
  int maxEditLines;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LineLimitTest : public EditorFixture, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LineLimitTest, LastLineFitsAndOneMoreIsRefusedLeavingTheText) {
  settings_.SetValue(SettingId::LineLength, GetParam().lineLength);
  EXPECT_EQ(settings_.MaxLineCount(), GetParam().maxEditLines);
  EditWindow& w = Open();
  w.variable = MakeVariable("P", {});
  // The limit counts rows, the spare one included: 419 rows hold 418 lines, the last of them in
  // row 417. One line more would need 420 rows.
  const int lastLine = GetParam().maxEditLines - 1;
  ASSERT_EQ(EnsureRows(state_, w, lastLine), 0);
  EXPECT_EQ(w.grid.Rows(), GetParam().maxEditLines);
  // Writing the last line is enough, because RecountLines also counts the empty rows above it.
  w.grid.WriteChars(lastLine - 1, 0, "LAST");
  RecountLines(w);
  ASSERT_EQ(w.lineCount, lastLine);

  EXPECT_EQ(InsertBlankLines(state_, w, 0, 1), msg::kEditWindowFull);
  EXPECT_EQ(reported_, std::vector<int>{500});
  EXPECT_EQ(w.lineCount, lastLine);
  EXPECT_EQ(std::string(w.grid.Line(lastLine - 1).View()), "LAST");
  EXPECT_EQ(w.grid.Char(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(LineLengths, LineLimitTest,
                         ::testing::Values(LimitCase{78, 419}, LimitCase{100, 327}, LimitCase{132, 248}));

TEST_F(TextBufferTest, GrowingAddsSlackRowsButAnExactSizeIsExact) {
  EditWindow& w = Open();
  w.variable = MakeVariable("P", {});
  // Up to a screenful nothing grows.
  EXPECT_EQ(EnsureRows(state_, w, 20), 0);
  EXPECT_EQ(w.grid.Rows(), 25);
  // 30 lines need 31 rows, and 10 spare ones make 41. The capacity of 40 leaves out the row past
  // the last line.
  EXPECT_EQ(EnsureRows(state_, w, 30), 0);
  EXPECT_EQ(w.grid.Rows(), 41);
  EXPECT_EQ(w.textCapacity, 40);
  EXPECT_EQ(EnsureRows(state_, w, 30, true), 0);
  EXPECT_EQ(w.grid.Rows(), 31);
  // Slack never passes the limit.
  EXPECT_EQ(EnsureRows(state_, w, 415), 0);
  EXPECT_EQ(w.grid.Rows(), 419);
}

TEST_F(TextBufferTest, ALinkedVariableTakesOneLineOnly) {
  EditWindow& w = Open();
  w.variable = MakeVariable("P", {"C:\\SRC\\GAME.TXT"});
  // The text of a linked variable is a file path, so a second line has no place in it.
  w.variable->linked = 1;
  EXPECT_EQ(EnsureRows(state_, w, 1), 0);
  EXPECT_EQ(EnsureRows(state_, w, 2), msg::kLinkedPathOneLine);
  EXPECT_EQ(reported_, std::vector<int>{502});
}

TEST_F(TextBufferTest, TheImmediateWindowDropsItsOldestLinesInsteadOfGrowing) {
  EditWindow& w = Open(WindowKind::Immediate, 25);
  std::vector<std::string> lines;
  for (int i = 0; i < 24; ++i) lines.push_back("L" + std::to_string(i));
  Fill(lines);
  kit_.SetViewport(w.grid.Window(), 10, 78, 15, 0);
  SetCursorClamped(w, 23, 2);

  // 25 rows hold 24 lines, so room for 26 costs the 2 oldest, and the call returns that number.
  // View and cursor move up with the text, from 15 to 13 and from 23 to 21, and so stay on the
  // same lines.
  EXPECT_EQ(EnsureRows(state_, w, 26), 2);
  EXPECT_EQ(w.grid.Rows(), 25);
  EXPECT_EQ(w.lineCount, 22);
  EXPECT_EQ(Lines().front(), "L2");
  EXPECT_EQ(Lines().back(), "L23");
  const ViewState v = GetView(w);
  EXPECT_EQ(v.top, 13);
  EXPECT_EQ(v.cursorRow, 21);
  EXPECT_EQ(v.cursorColumn, 2);
}

TEST_F(TextBufferTest, DroppingMoreLinesThanTheImmediateWindowHasIsAnInternalError) {
  EditWindow& w = Open(WindowKind::Immediate, 25);
  Fill({"ONE"});
  // Room for 30 lines would mean dropping 30 - 24 = 6, but there is one; the call fails and leaves
  // the text as it was.
  EXPECT_LT(EnsureRows(state_, w, 30), 0);
  EXPECT_EQ(reported_, std::vector<int>{300});
  EXPECT_NE(messages_.Buffer().Text().find("2330"), std::string::npos);
  EXPECT_EQ(Lines(), std::vector<std::string>{"ONE"});
}

TEST_F(TextBufferTest, StoringKeepsInnerEmptyLinesAndDropsTrailingOnes) {
  EditWindow& w = Open();
  ASSERT_EQ(LoadVariable(state_, w, MakeVariable("P", {})), kOk);
  Fill({"A", "", "B", "", ""});
  w.modified = true;
  // Both flags are cleared so that the 1s checked below come from the store.
  application_->modified = 0;
  w.variable->changed = 0;

  // The result is the packed size: A and its NUL, a NUL for the empty line, B and its NUL, and the
  // closing \x01 make 6.
  EXPECT_EQ(StoreVariable(state_, w), 6);
  EXPECT_EQ(w.variable->text.Bytes(), "A\0\0B\0\x01"s);
  EXPECT_EQ(w.variable->lineCount, 3);
  EXPECT_EQ(w.variable->changed, 1);
  EXPECT_EQ(application_->modified, 1);
  EXPECT_FALSE(w.modified);
  // The active window's line is committed before it is stored.
  EXPECT_EQ(links_.commits, std::vector<int>{0});
}

TEST_F(TextBufferTest, AnUnmodifiedWindowOnlyRecordsWhereTheCursorAndViewAre) {
  EditWindow& w = Open();
  ASSERT_EQ(LoadVariable(state_, w, MakeVariable("P", {"ONE", "TWO"})), kOk);
  w.grid.WriteChars(0, 0, "XXX");  // not marked: the grid is taken as unchanged
  SetCursorClamped(w, 1, 2);
  w.variable->changed = 0;

  // Without repacking, the call still returns the size of the text kept: 4 + 4 + 1 = 9.
  EXPECT_EQ(StoreVariable(state_, w), 9);
  EXPECT_EQ(w.variable->text.Bytes(), "ONE\0TWO\0\x01"s);
  EXPECT_EQ(w.variable->changed, 0);
  EXPECT_EQ(w.variable->cursorLine, 1);
  EXPECT_EQ(w.variable->cursorColumn, 2);
  EXPECT_TRUE(links_.commits.empty());
}

TEST_F(TextBufferTest, LoadingAndStoringGiveBackTheSameBytes) {
  // At 132 the line of Qs fits exactly; with a shorter line length the load would fail.
  settings_.SetValue(SettingId::LineLength, 132);
  EditWindow& w = Open();
  const std::vector<std::string> lines = {"\xAB 1 2 + \xBB", "", "  IF X 0 > THEN", std::string(132, 'Q'),
                                          "\"@ in a string\" @ note", "\\<< \\064 \\>>"};
  Variable* v = MakeVariable("{ HOME GAMES PRG }", lines);
  // A copy is taken, because the store below rewrites the variable's text.
  const std::string before(v->text.Bytes());

  ASSERT_EQ(LoadVariable(state_, w, v), kOk);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(v->window, &w);
  w.modified = true;
  EXPECT_EQ(StoreVariable(state_, w), static_cast<int>(before.size()));
  EXPECT_EQ(std::string(v->text.Bytes()), before);
}

TEST_F(TextBufferTest, LoadingPlacesTheSavedViewAndCursorWithinTheText) {
  EditWindow& w = Open();
  std::vector<std::string> lines(30, "X");
  Variable* v = MakeVariable("P", lines);
  // 100 lies past the 30 lines, so the view is first held to row 30 and then pulled back to the
  // cursor at 12. Column 200 becomes 77, the last of a 78-column line.
  v->firstShownLine = 100;
  v->cursorLine = 12;
  v->cursorColumn = 200;

  ASSERT_EQ(LoadVariable(state_, w, v), kOk);
  const ViewState view = GetView(w);
  EXPECT_EQ(view.cursorRow, 12);
  EXPECT_EQ(view.cursorColumn, 77);
  // The view went no further than the row after the last line, then
  // back to the cursor.
  EXPECT_EQ(view.top, 12);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(w.lineAtEntry, "X");
  EXPECT_EQ(links_.titles, 1);
  EXPECT_EQ(links_.cursorStates, 1);
}

TEST_F(TextBufferTest, LoadingNothingShowsANewEmptyVariable) {
  EditWindow& w = Open();
  // A null pointer asks for a new variable, which is also entered in the application, hence the
  // count of 1 below.
  ASSERT_EQ(LoadVariable(state_, w, nullptr), kOk);
  ASSERT_NE(w.variable, nullptr);
  EXPECT_EQ(w.variable->path, "UNNAMED");
  EXPECT_EQ(w.variable->window, &w);
  EXPECT_EQ(application_->VariableCount(), 1u);
  EXPECT_EQ(w.lineCount, 0);
}

TEST_F(TextBufferTest, AnEmptyVariableGoesWithItsWindowAndAFullOneIsLetGo) {
  EditWindow& w = Open();
  ASSERT_EQ(LoadVariable(state_, w, nullptr), kOk);
  Variable* full = MakeVariable("FULL", {"1 2 +"});
  ASSERT_EQ(LoadVariable(state_, w, full), kOk);
  EXPECT_EQ(application_->FindVariable("UNNAMED"), nullptr);
  // UNNAMED was deleted when FULL came in, so the window must not keep a pointer to it.
  EXPECT_EQ(w.previousVariable, nullptr);

  Variable* other = MakeVariable("OTHER", {"3"});
  w.grid.WriteChars(0, 5, " *");
  w.modified = true;
  // Loading OTHER first stores FULL, because the window is marked modified; otherwise the " *"
  // written to the grid would be lost.
  ASSERT_EQ(LoadVariable(state_, w, other), kOk);
  EXPECT_EQ(w.previousVariable, full);
  EXPECT_EQ(full->window, nullptr);
  EXPECT_EQ(full->text.Bytes(), "1 2 + *\0\x01"s);
  EXPECT_EQ(Lines(), std::vector<std::string>{"3"});
  // Only the variables with text are left.
  EXPECT_EQ(application_->VariableCount(), 2u);
}

TEST_F(TextBufferTest, AVariableTooLongForTheWindowKeepsItsTextAndAnEmptyOneIsShown) {
  EditWindow& w = Open();
  // 419 lines need 420 rows, one over the limit at line length 78.
  Variable* big = MakeVariable("BIG", std::vector<std::string>(419, "L"));
  const std::string before(big->text.Bytes());

  EXPECT_EQ(LoadVariable(state_, w, big), msg::kInsufficientMemory);
  EXPECT_EQ(reported_, std::vector<int>{500});
  EXPECT_EQ(std::string(big->text.Bytes()), before);
  EXPECT_EQ(big->window, nullptr);
  ASSERT_NE(w.variable, nullptr);
  EXPECT_EQ(w.variable->path, "UNNAMED");
  EXPECT_EQ(w.lineCount, 0);
}

TEST_F(TextBufferTest, AVariableWithALineWiderThanTheWindowIsNotCut) {
  EditWindow& w = Open();
  Variable* wide = MakeVariable("WIDE", {std::string(100, 'W')});
  // The load fails rather than cut 100 characters to 78, since the next store would then write the
  // shortened line back.
  EXPECT_LT(LoadVariable(state_, w, wide), 0);
  EXPECT_EQ(reported_, std::vector<int>{300});
  EXPECT_EQ(wide->text.Bytes(), std::string(100, 'W') + "\0\x01"s);
  EXPECT_EQ(w.variable->path, "UNNAMED");
}

TEST_F(TextBufferTest, ReleasingFreesAnEmptyTextAndForgetsTheReservedRoom) {
  EditWindow& w = Open();
  Variable* v = MakeVariable("P", {"OLD"});
  ASSERT_EQ(LoadVariable(state_, w, v), kOk);
  // Checked here so that the 0 after the release shows a real change.
  EXPECT_GT(w.textCapacity, 0);
  w.grid.ClearRows(0, 1);
  RecountLines(w);
  w.modified = true;

  // The release stores first: the cleared row, marked as modified, empties the variable's text
  // before the two let go of each other.
  ReleaseVariable(state_, w);
  EXPECT_FALSE(v->text.HasText());
  EXPECT_EQ(v->lineCount, 0);
  EXPECT_EQ(v->window, nullptr);
  EXPECT_EQ(w.textCapacity, 0);
  EXPECT_EQ(w.variable, nullptr);
}

TEST_F(TextBufferTest, OtherKindsOfWindowShowNoVariable) {
  EditWindow& w = Open(WindowKind::Help);
  EXPECT_EQ(LoadVariable(state_, w, MakeVariable("P", {"X"})), kOk);
  EXPECT_EQ(w.variable, nullptr);
  // With no variable there is nothing to pack, so the size returned is 0 and not an error.
  EXPECT_EQ(StoreVariable(state_, w), 0);
}

}  // namespace
}  // namespace jov::editor
