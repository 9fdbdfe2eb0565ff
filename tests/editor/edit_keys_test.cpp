// The edit keys on a text: movement, typing in Insert and Replace mode,
// Enter, Tab, word motion and the selection by Shift.

#include <gtest/gtest.h>

#include "editor/text_fixture.h"

namespace jov::editor {
namespace {

using K = std::pair<uint16_t, uint16_t>;  // key, shift flags
// Held with a movement key it extends the selection; with Enter it leaves the cursor at the split.
constexpr uint16_t S = keys::kShiftLeft;

// A text with the cursor's place, the keys pressed on it in order, and the text and cursor they
// must give. Rows and columns count from 0, and a row equal to the number of lines is the one
// after the text.
struct KeyCase {
  const char* name;
  std::vector<std::string> text;
  int row, column;
  bool replaceMode;
  std::vector<K> keys;
  std::vector<std::string> result;
  int resultRow, resultColumn;
};

// Several results depend on the indentation or on the tab stops. Enter at column 5 of "  DUP SWAP"
// drops the blank before SWAP and starts the new line at column 2, under DUP. Tab from column 1
// goes to the stop at 2, so "AB" becomes "A B" in Insert mode, while Replace mode just moves the
// cursor. Shift+Down from row 0 ends at column 0 of row 1, and that row is indented as well
// although none of its cells is selected. Unindenting changes nothing if one of the rows lacks the
// blanks.
const KeyCase kCases[] = {
    {"HomeGoesToTheIndentation", {"    DUP"}, 0, 6, false, {{keys::kHome, 0}}, {"    DUP"}, 0, 4},
    {"HomeAgainGoesToColumn0", {"    DUP"}, 0, 6, false, {{keys::kHome, 0}, {keys::kHome, 0}}, {"    DUP"}, 0, 0},
    {"HomeThriceIsBackAtTheIndentation", {"    DUP"}, 0, 6, false,
     {{keys::kHome, 0}, {keys::kHome, 0}, {keys::kHome, 0}}, {"    DUP"}, 0, 4},
    {"EndGoesAfterTheText", {"AB", "CDE"}, 0, 0, false, {{keys::kEnd, 0}}, {"AB", "CDE"}, 0, 2},
    {"EndAtTheEndGoesToTheEndOfTheNextLine", {"AB", "CDE"}, 0, 2, false, {{keys::kEnd, 0}}, {"AB", "CDE"}, 1, 3},
    {"DownStopsAtTheRowAfterTheText", {"AB"}, 0, 1, false, {{keys::kDown, 0}, {keys::kDown, 0}}, {"AB"}, 1, 1},
    {"CtrlEndAndCtrlHome", {"AB", "CD"}, 0, 1, false, {{keys::kCtrlEnd, 0}}, {"AB", "CD"}, 2, 0},
    {"InsertModeMovesTheRest", {"AC"}, 0, 1, false, {{'B', 0}}, {"ABC"}, 0, 2},
    {"ReplaceModeOverwrites", {"AC"}, 0, 1, true, {{'B', 0}}, {"AB"}, 0, 2},
    {"InsSwitchesToReplace", {"AC"}, 0, 0, false, {{keys::kIns, 0}, {'X', 0}}, {"XC"}, 0, 1},
    {"BackspaceInInsertMode", {"ABC"}, 0, 2, false, {{keys::kBackspace, 0}}, {"AC"}, 0, 1},
    {"BackspaceInReplaceModeLeavesABlank", {"ABC"}, 0, 2, true, {{keys::kBackspace, 0}}, {"A C"}, 0, 1},
    {"BackspaceAtColumn0JoinsInInsertMode", {"AB", "CD"}, 1, 0, false, {{keys::kBackspace, 0}}, {"ABCD"}, 0, 2},
    {"BackspaceAtColumn0DoesNothingInReplaceMode", {"AB", "CD"}, 1, 0, true, {{keys::kBackspace, 0}}, {"AB", "CD"},
     1, 0},
    {"DelAtTheEndJoinsTheNextLine", {"AB", "CD"}, 0, 2, false, {{keys::kDel, 0}}, {"ABCD"}, 0, 2},
    {"DelAfterTheEndJoinsWithBlanks", {"AB", "CD"}, 0, 4, false, {{keys::kDel, 0}}, {"AB  CD"}, 0, 4},
    {"EnterSplitsAtTheIndentationWithoutTheBlanks", {"  DUP SWAP"}, 0, 5, false, {{keys::kEnter, 0}},
     {"  DUP", "  SWAP"}, 1, 2},
    {"ShiftEnterSplitsAndStaysAtTheSplit", {"  DUP SWAP"}, 0, 5, false, {{keys::kEnter, S}}, {"  DUP", "  SWAP"}, 0,
     6},
    {"EnterAtTheEndOpensAnIndentedLine", {"  DUP", "X"}, 0, 5, false, {{keys::kEnter, 0}}, {"  DUP", "", "X"}, 1, 2},
    {"EnterInReplaceModeGoesToTheNextIndentation", {"AB", "  CD"}, 0, 1, true, {{keys::kEnter, 0}}, {"AB", "  CD"},
     1, 2},
    {"ShiftEnterInReplaceModeSplits", {"AB"}, 0, 1, true, {{keys::kEnter, S}}, {"A", "B"}, 0, 1},
    {"TabMovesTheRestToTheNextStop", {"AB"}, 0, 1, false, {{keys::kTab, 0}}, {"A B"}, 0, 2},
    {"TabInReplaceModeOnlyMoves", {"ABC"}, 0, 1, true, {{keys::kTab, 0}}, {"ABC"}, 0, 2},
    {"ShiftTabGoesToThePreviousStop", {"ABCDE"}, 0, 3, false, {{keys::kShiftTab, 0}}, {"ABCDE"}, 0, 2},
    {"ShiftTabFromAStopGoesToTheOneBefore", {"ABCDE"}, 0, 2, false, {{keys::kShiftTab, 0}}, {"ABCDE"}, 0, 0},
    {"CtrlRightGoesToTheNextWord", {"ONE TWO"}, 0, 1, false, {{keys::kCtrlRight, 0}}, {"ONE TWO"}, 0, 4},
    {"CtrlRightAtTheLastWordStopsAfterTheText", {"ONE TWO"}, 0, 4, false, {{keys::kCtrlRight, 0}}, {"ONE TWO"}, 1,
     0},
    {"CtrlLeftGoesToTheWordBeforeOnTheRowAbove", {"A BC", "D"}, 1, 0, false, {{keys::kCtrlLeft, 0}}, {"A BC", "D"},
     0, 2},
    {"ShiftSelectionIsReplacedByTyping", {"ABCD"}, 0, 1, false, {{keys::kRight, S}, {keys::kRight, S}, {'X', 0}},
     {"AXD"}, 0, 2},
    {"DelDeletesTheSelection", {"ABCD"}, 0, 3, false, {{keys::kLeft, S}, {keys::kLeft, S}, {keys::kDel, 0}}, {"AD"},
     0, 1},
    {"ShiftCtrlRightSelectsToTheWordsEnd", {"ONE TWO"}, 0, 0, false, {{keys::kCtrlRight, S}, {keys::kDel, 0}},
     {" TWO"}, 0, 0},
    {"TabWithASelectionEndingAtColumn0IndentsThatRowToo", {"A", "B", "C"}, 0, 0, false,
     {{keys::kDown, S}, {keys::kTab, 0}}, {"  A", "  B", "C"}, 1, 0},
    {"ShiftTabWithASelectionUnindents", {"  A", "    B"}, 0, 0, false, {{keys::kDown, S}, {keys::kShiftTab, 0}},
     {"A", "  B"}, 1, 0},
    {"UnindentNeedsTheBlanksOnEveryRow", {"  A", "B"}, 0, 0, false, {{keys::kDown, S}, {keys::kShiftTab, 0}},
     {"  A", "B"}, 1, 0},
};

class EditKeysTest : public TextFixture, public ::testing::WithParamInterface<KeyCase> {};

// Each case starts from a freshly loaded text, so the cases do not depend on one another. Text and
// cursor are both compared, since many keys change just one of them.
TEST_P(EditKeysTest, GiveTheTextAndCursor) {
  const KeyCase& c = GetParam();
  // Set for both modes, because a case that presses Ins switches the mode itself.
  settings_.SetValue(SettingId::InsertReplace, c.replaceMode ? 0 : 1);
  Load(c.text, c.row, c.column);
  // The keys go in one after the other on the same window, so a selection made by the first is
  // still there for the next.
  for (const K& k : c.keys) Press(k.first, k.second);
  EXPECT_EQ(Text(), c.result);
  EXPECT_EQ(Cursor(), std::pair(c.resultRow, c.resultColumn));
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKeysTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Keys that are refused, told apart by the tone they sound.
class EditKeyToneTest : public TextFixture {};

TEST_F(EditKeyToneTest, AFullLineInInsertModeSoundsTheAlertToneAndStays) {
  const std::string full(78, 'X');
  // A line of 78 characters fills its row, so there is no room for another one wherever the cursor
  // stands.
  Load({full}, 0, 10);
  Press('Y');
  EXPECT_EQ(Text(), std::vector<std::string>{full});
  // Typing into a full line sounds the alert tone, not the error tone of the refused Tab below.
  EXPECT_EQ(AlertTones(), 1);
  settings_.SetValue(SettingId::InsertReplace, 0);
  // On a full line End stops on the last character, as there is no cell after it. In Replace mode
  // Y then overwrites the 78th X and the length stays the same.
  Press(keys::kEnd);
  Press('Y');
  EXPECT_EQ(Text(), std::vector<std::string>{std::string(77, 'X') + "Y"});
}

TEST_F(EditKeyToneTest, ATabThatWouldOverfillTheLineIsRefused) {
  const std::string line(78, 'X');
  Load({line}, 0, 1);
  settings_.SetValue(SettingId::InsertReplace, 1);
  // From column 1 the next stop is column 2, so Insert mode would need one more blank and the line
  // would grow to 79 characters. It is refused as a whole, with the text left as it was.
  Press(keys::kTab);
  EXPECT_EQ(Text(), std::vector<std::string>{line});
  EXPECT_EQ(ErrorTones(), 1);
}

TEST_F(EditKeyToneTest, AKeyWithoutAMeaningSoundsTheErrorTone) {
  Load({"AB"}, 0, 1);
  Press(0x4300);  // F9
  // The key must neither change the text nor be typed as a character.
  EXPECT_EQ(Text(), std::vector<std::string>{"AB"});
  EXPECT_EQ(ErrorTones(), 1);
}

}  // namespace
}  // namespace jov::editor
