/*
 * Checks the life of the line under the cursor. EnterLine takes it as the undo point,
 * MarkLineChanged prepares it at the first change, and CommitLine or CommitIfDirty gives it its
 * stored form when it is left. The steps share lineDirty in the editor state: the first change
 * sets it, and a successful CommitIfDirty clears it.
 */
#include "editor/current_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view.h"
#include "editor_fixture.h"
#include "conversion_files.h"

namespace jov::editor {
namespace {

using Text = std::vector<std::string>;

class CurrentLineTest : public EditorFixture {
 protected:
  CurrentLineTest() { links_.live = &state_; }

  void Cursor(EditWindow& w, int row, int column) { w.grid.Kit().SetCursor(w.grid.Window(), row, column); }
};

TEST_F(CurrentLineTest, EnteringALineMakesItTheUndoPointAndClean) {
  EditWindow& w = Open();
  w.grid.WriteChars(0, 0, "AB  ");
  // Both flags are set beforehand so that the checks below show EnterLine clearing them.
  state_.lineDirty = true;
  state_.undoFlag = true;
  EnterLine(state_, w, 0);
  EXPECT_EQ(state_.lineBuffer, "AB");
  EXPECT_EQ(w.lineAtEntry, "AB");
  EXPECT_EQ(w.grid.LineLength(0), 2);
  EXPECT_FALSE(state_.lineDirty);
  EXPECT_FALSE(state_.undoFlag);

  EditWindow& help = Open(WindowKind::Help);
  help.lineAtEntry = "Topic title";
  help.grid.WriteChars(0, 0, "text");
  EnterLine(state_, help, 0);
  // In a Help window this field holds the topic title, so entering a line must not overwrite it.
  EXPECT_EQ(help.lineAtEntry, "Topic title");
}

TEST_F(CurrentLineTest, TheFirstChangeInInsertModeTakesOutTheCommentPadding) {
  EditWindow& w = Open();
  // The comment starts at column 40; the cursor is inside it.
  Fill({"DUP" + std::string(37, ' ') + "@ note"});
  Cursor(w, 0, 41);
  // Returns the number of blanks taken out: of the 37 before the comment two stay, so 35 go and
  // the cursor moves with its character from column 41 to 6.
  EXPECT_EQ(MarkLineChanged(state_, w), 35);
  EXPECT_EQ(Lines(), Text{"DUP  @ note"});
  EXPECT_EQ(GetView(w).cursorColumn, 6);
  EXPECT_TRUE(state_.lineDirty);
  EXPECT_TRUE(w.modified);
  // Only the first change does it.
  Fill({"DUP    @ note"});
  // The line is already dirty, so the four blanks stay and nothing is counted.
  EXPECT_EQ(MarkLineChanged(state_, w), 0);
  EXPECT_EQ(Lines(), Text{"DUP    @ note"});
}

TEST_F(CurrentLineTest, InReplaceModeTheFirstChangeLeavesThePadding) {
  settings_.SetValue(SettingId::InsertReplace, 0);
  EditWindow& w = Open();
  Fill({"DUP" + std::string(37, ' ') + "@ note"});
  Cursor(w, 0, 40);
  EXPECT_EQ(MarkLineChanged(state_, w), 0);
  EXPECT_EQ(w.grid.LineLength(0), 46);
  EXPECT_TRUE(state_.lineDirty);
}

// commentAlign is a column counted from 1, and 0 turns alignment off. fromEnter tells that Enter
// caused the commit.
struct CommitCase {
  const char* name;
  std::string line;
  int commentAlign;
  bool fromEnter;
  std::string stored;
};

class CommitLineTest : public CurrentLineTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitLineTest, GivesTheLineItsStoredForm) {
  const CommitCase& c = GetParam();
  settings_.SetValue(SettingId::CommentAlign, static_cast<int16_t>(c.commentAlign));
  EditWindow& w = Open();
  Fill({c.line});
  EXPECT_EQ(CommitLine(state_, w, 0, c.fromEnter), 0);
  EXPECT_EQ(Lines(), Text{c.stored});
}

// With alignment at 41, "1 2 +" is five characters long and 35 blanks bring the comment to the
// 41st column. Code of 45 characters is already past it, so two blanks separate them instead. The
// slash is stored as its decimal code \047 unless Enter commits the line, and the needless escape
// \065 turns into the letter A.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommitLineTest,
    ::testing::Values(
        CommitCase{"CommentAlignedAtTheColumn", "1 2 +   @ sum", 41, false, "1 2 +" + std::string(35, ' ') + "@ sum"},
        CommitCase{"AlignmentOff", "1 2 +   @ sum", 0, false, "1 2 +   @ sum"},
        CommitCase{"CodePastTheColumnGetsTwoBlanks", std::string(45, 'A') + " @ c", 41, false,
                   std::string(45, 'A') + "  @ c"},
        CommitCase{"TrailingBlanksGo", "DROP   ", 41, false, "DROP"},
        CommitCase{"SlashStoredAsText", "/save", 0, false, "\\047save"},
        CommitCase{"SlashKeptForEnter", "/save", 0, true, "/save"},
        CommitCase{"EscapeTakesItsCanonicalForm", "\\065B", 0, false, "AB"}),
    CaseName());

TEST_F(CurrentLineTest, CommittingWritesKnownCommandsInUpperCase) {
  const ConversionFiles files("dup\nSWAP ; exchange\n", settings_);
  state_.commands = &files.conversions;
  settings_.SetValue(SettingId::CommentAlign, 0);
  EditWindow& w = Open();
  Fill({"dup swap Dup @ dup @ \"dup\""});
  EXPECT_EQ(CommitLine(state_, w, 0, false), 0);
  // Only "dup" and "swap" in all lower case outside comments and strings are converted. The mixed
  // "Dup" stays as typed.
  EXPECT_EQ(Lines(), Text{"DUP SWAP Dup @ dup @ \"dup\""});

  settings_.SetValue(SettingId::ConvertCommands, 0);
  Fill({"dup swap"});
  EXPECT_EQ(CommitLine(state_, w, 0, false), 0);
  EXPECT_EQ(Lines(), Text{"dup swap"});
}

TEST_F(CurrentLineTest, ALineGrownPastTheRowIsBrokenOverRows) {
  settings_.SetValue(SettingId::CommentAlign, 0);
  EditWindow& w = Open();
  // "/" becomes four characters: 81 in all.
  Fill({"/" + std::string(77, 'X'), "NEXT"});
  Cursor(w, 0, 3);
  // The result is the number of rows added.
  EXPECT_EQ(CommitLine(state_, w, 0, false), 1);
  const Text lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // A row holds 78 characters, here 77 of the text and a backslash that marks the continuation.
  // The other 4 of the 81 go to the new row, and "NEXT" moves down.
  EXPECT_EQ(lines[0].size(), 78u);
  EXPECT_EQ(lines[0].substr(0, 4), "\\047");
  EXPECT_EQ(lines[0].back(), '\\');
  EXPECT_EQ(lines[0].substr(0, 77) + lines[1], "\\047" + std::string(77, 'X'));
  EXPECT_EQ(lines[2], "NEXT");
  EXPECT_FALSE(state_.commitGuard);
}

TEST_F(CurrentLineTest, AnImmediateLineTooLongIsRefusedAndStaysDirty) {
  EditWindow& w = Open(WindowKind::Immediate);
  Fill({"/" + std::string(77, 'X')});
  state_.lineDirty = true;
  // An Immediate line is not broken over rows, so the 81 characters it would need are refused. The
  // text keeps its typed form and the line stays dirty.
  EXPECT_EQ(CommitIfDirty(state_, w, 0, false), msg::kImmediateLineTooLong);
  EXPECT_EQ(reported_, std::vector<int>{504});
  EXPECT_EQ(Lines(), Text{"/" + std::string(77, 'X')});
  EXPECT_TRUE(state_.lineDirty);
}

TEST_F(CurrentLineTest, ALinkedVariablesPathIsLeftAsItIs) {
  EditWindow& w = Open();
  Variable* v = MakeVariable("L", {});
  v->linked = 1;
  w.variable = v;
  Fill({"/home/x.txt   "});
  EXPECT_EQ(CommitLine(state_, w, 0, false), 0);
  // The text is a file path, so its slashes must not become \047; only the trailing blanks go.
  EXPECT_EQ(Lines(), Text{"/home/x.txt"});
}

TEST_F(CurrentLineTest, OnlyADirtyLineIsCommitted) {
  settings_.SetValue(SettingId::CommentAlign, 0);
  EditWindow& w = Open();
  Fill({"/x"});
  EXPECT_EQ(CommitIfDirty(state_, w, 0, false), 0);
  // A commit would have turned the slash into \047, so the unchanged text shows that the clean
  // line was skipped.
  EXPECT_EQ(Lines(), Text{"/x"});
  state_.lineDirty = true;
  EXPECT_EQ(CommitIfDirty(state_, w, 0, false), 0);
  EXPECT_EQ(Lines(), Text{"\\047x"});
  EXPECT_FALSE(state_.lineDirty);
}

}  // namespace
}  // namespace jov::editor
