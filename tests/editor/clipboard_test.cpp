// Undo Line after each kind of change, and the clipboard commands reached
// by their keys.

#include <gtest/gtest.h>

#include "editor/clipboard.h"
#include "editor/text_fixture.h"

namespace jov::editor {
namespace {

using K = std::pair<uint16_t, uint16_t>;
// The second half of a K; it turns a movement key into one that extends the selection.
constexpr uint16_t S = keys::kShiftLeft;

// One change made to the line "ABC" with the cursor at column 1, and the line it must give.
struct UndoCase {
  const char* name;
  bool replaceMode;
  std::vector<K> change;
  std::string changed;  // also what a second Undo Line brings back
};

// The expected lines follow from the cursor between A and B. Typing X gives "AXBC" in Insert mode
// but overwrites B in Replace mode, giving "AXC". Backspace in Replace mode leaves a blank where A
// was. Tab moves "BC" to the stop at column 2. In the last case X and Y go in before B, then Del
// takes B away.
const UndoCase kUndoCases[] = {
    {"Typing", false, {{'X', 0}}, "AXBC"},
    {"TypingInReplaceMode", true, {{'X', 0}}, "AXC"},
    {"Backspace", false, {{keys::kBackspace, 0}}, "BC"},
    {"BackspaceInReplaceMode", true, {{keys::kBackspace, 0}}, " BC"},
    {"Del", false, {{keys::kDel, 0}}, "AC"},
    {"Tab", false, {{keys::kTab, 0}}, "A BC"},
    {"DeletingASelection", false, {{keys::kRight, S}, {keys::kDel, 0}}, "AC"},
    {"SeveralChanges", false, {{'X', 0}, {'Y', 0}, {keys::kDel, 0}}, "AXYC"},
};

class UndoLineTest : public TextFixture, public ::testing::WithParamInterface<UndoCase> {};

// Undo Line swaps the line with the text it had on entry, so pressing it again brings the change
// back and a third press removes it once more. However many keys made the change, one press undoes
// them together.
TEST_P(UndoLineTest, BringsBackTheLineAsEnteredAndAgainTheChange) {
  const UndoCase& c = GetParam();
  // A value of 1 is Insert mode, 0 is Replace mode.
  settings_.SetValue(SettingId::InsertReplace, c.replaceMode ? 0 : 1);
  Load({"ABC", "NEXT"}, 0, 1);
  for (const K& k : c.change) Press(k.first, k.second);
  ASSERT_EQ(Text()[0], c.changed);
  Press(keys::kAltBackspace);
  EXPECT_EQ(Text()[0], "ABC");
  // The cursor lands after the restored text, not where the change was made.
  EXPECT_EQ(Cursor(), std::pair(0, 3));
  // The line equals its entry text again, so nothing is left to commit; the second undo makes it
  // dirty once more.
  EXPECT_FALSE(State().lineDirty);
  Press(keys::kAltBackspace);
  EXPECT_EQ(Text()[0], c.changed);
  EXPECT_TRUE(State().lineDirty);
  Press(keys::kAltBackspace);
  EXPECT_EQ(Text()[0], "ABC");
}

INSTANTIATE_TEST_SUITE_P(Changes, UndoLineTest, ::testing::ValuesIn(kUndoCases),
                         [](const auto& p) { return std::string(p.param.name); });

class EditCommandsTest : public TextFixture {
 protected:
  // Copies the lines into strings of their own, because the views refer to storage that a later
  // copy or cut may replace.
  std::vector<std::string> Clipboard() {
    std::vector<std::string> lines;
    for (std::string_view line : State().clipboard) lines.emplace_back(line);
    return lines;
  }
};

TEST_F(EditCommandsTest, UndoLineOnAnUnchangedLineLeavesItClean) {
  Load({"ABC"}, 0, 1);
  // Cleared after Load, so that the check at the end sees only what the undo did.
  Window().modified = false;
  Press(keys::kAltBackspace);
  EXPECT_EQ(Text(), Lines{"ABC"});
  EXPECT_FALSE(State().lineDirty);
  EXPECT_FALSE(Window().modified);
}

TEST_F(EditCommandsTest, AChangeAfterUndoIsUndoneToTheLineAsEntered) {
  Load({"ABC"}, 0, 1);
  Press('X');
  Press(keys::kAltBackspace);
  // After the undo the line is "ABC" again. The next undo must remove the Y and not bring back the
  // earlier "AXBC".
  Press('Y');
  Press(keys::kAltBackspace);
  EXPECT_EQ(Text(), Lines{"ABC"});
}

TEST_F(EditCommandsTest, ALineLeftAndEnteredAgainIsItsNewUndoPoint) {
  Load({"ABC", "D"}, 0, 1);
  Press('X');
  Press(keys::kDown);
  Press(keys::kUp);
  Press(keys::kAltBackspace);
  // Leaving the row and coming back makes "AXBC" the new entry text, so the undo has nothing to
  // take back and "ABC" is gone.
  EXPECT_EQ(Text(), (Lines{"AXBC", "D"}));
}

TEST_F(EditCommandsTest, CopyToColumn0OfTheNextRowEndsWithAnEmptyLine) {
  Load({"ABCD", "EF"}, 0, 2);
  Press(keys::kDown, S);
  Press(keys::kHome, S);
  Press(keys::kCtrlIns);
  // The selection runs from column 2 of row 0 to column 0 of row 1. It covers "CD" and the line
  // break, and the break shows as an empty last line.
  EXPECT_EQ(Clipboard(), (Lines{"CD", ""}));
  EXPECT_EQ(Text(), (Lines{"ABCD", "EF"}));
  Press(keys::kCtrlEnd);
  Press(keys::kIns, S);  // Shift+Ins: Paste
  EXPECT_EQ(Text(), (Lines{"ABCD", "EF", "CD"}));
  // Pasted on the row after the text, the break carries the cursor on to row 3.
  EXPECT_EQ(Cursor(), std::pair(3, 0));
  // The terminal's clipboard has it too.
  kit_.Flush();
  ASSERT_FALSE(device_.ClipboardTexts().empty());
  EXPECT_EQ(device_.ClipboardTexts().back(), "CD\n");
}

TEST_F(EditCommandsTest, CopyPastTheEndOfAShortRowPadsWithBlanks) {
  Load({"AB"}, 0, 0);
  // The cursor may go past the text: four steps over "AB" select two cells that hold no character,
  // and these are copied as blanks.
  for (int i = 0; i < 4; ++i) Press(keys::kRight, S);
  Press(keys::kCtrlIns);
  EXPECT_EQ(Clipboard(), Lines{"AB  "});
}

TEST_F(EditCommandsTest, CopyWithoutASelectionEmptiesTheClipboard) {
  Load({"AB"}, 0, 0);
  Press(keys::kRight, S);
  Press(keys::kCtrlIns);
  ASSERT_EQ(Clipboard(), Lines{"A"});
  // Without Shift the movement drops the selection, so the next copy has nothing to take and
  // clears the "A" copied before.
  Press(keys::kEnd);
  Press(keys::kCtrlIns);
  EXPECT_FALSE(State().clipboard.HasText());
  Press(keys::kIns, S);
  EXPECT_EQ(Text(), Lines{"AB"});
}

TEST_F(EditCommandsTest, CutTakesTheSelectionAndPasteBringsItBack) {
  Load({"ABCD"}, 0, 1);
  Press(keys::kRight, S);
  Press(keys::kRight, S);
  Press(keys::kDel, S);  // Shift+Del: Cut
  EXPECT_EQ(Text(), Lines{"AD"});
  EXPECT_EQ(Clipboard(), Lines{"BC"});
  Press(keys::kEnd);
  Press(keys::kIns, S);
  EXPECT_EQ(Text(), Lines{"ADBC"});
}

TEST_F(EditCommandsTest, PasteReplacesTheSelection) {
  Load({"ABCD"}, 0, 0);
  Press(keys::kRight, S);
  Press(keys::kCtrlIns);
  Press(keys::kEnd);
  Press(keys::kLeft, S);
  Press(keys::kIns, S);
  // The clipboard holds "A" and the selection is the last character, D, so "ABCD" becomes "ABCA".
  EXPECT_EQ(Text(), Lines{"ABCA"});
}

TEST_F(EditCommandsTest, CutLineOfTheLastLinePastedOnTheFirstMovesItToTheTop) {
  Load({"ONE", "TWO", "THREE"}, 2, 3);
  Press(keys::kCtrlDel);
  EXPECT_EQ(Text(), (Lines{"ONE", "TWO"}));
  // A cut line takes its line break along even when it is the last one, so pasting at column 0
  // pushes the other lines down instead of joining them.
  EXPECT_EQ(Clipboard(), (Lines{"THREE", ""}));
  Press(keys::kCtrlHome);
  Press(keys::kIns, S);
  EXPECT_EQ(Text(), (Lines{"THREE", "ONE", "TWO"}));
}

TEST_F(EditCommandsTest, CutLineAfterTheTextDeletesNothing) {
  Load({"ONE"}, 1, 0);
  Press(keys::kCtrlDel);
  EXPECT_EQ(Text(), Lines{"ONE"});
  // Row 1 lies after the text. The clipboard still receives an empty line with its break,
  // replacing what it held.
  EXPECT_EQ(Clipboard(), (Lines{"", ""}));
}

TEST_F(EditCommandsTest, DeleteLeavesTheClipboard) {
  Load({"ABCD"}, 0, 0);
  Press(keys::kRight, S);
  Press(keys::kCtrlIns);
  Press(keys::kRight, S);  // the selection goes on to "AB"
  Press(keys::kDel);
  EXPECT_EQ(Text(), Lines{"CD"});
  // The copy took "A" before the selection grew. Del removes "AB" without storing it.
  EXPECT_EQ(Clipboard(), Lines{"A"});
}

TEST_F(EditCommandsTest, UndoLineInTheHelpWindowOnlySoundsTheErrorTone) {
  Load({"ABC"}, 0, 1);
  // A bare window with just its kind set, passed straight to UndoLine, so the refusal has to rest
  // on that kind.
  EditWindow help;
  help.kind = WindowKind::Help;
  UndoLine(State(), help);
  EXPECT_EQ(ErrorTones(), 1);
}

}  // namespace
}  // namespace jov::editor
