// The rules behind the keys, case by case: word motion and how block
// indent moves a row.

#include <gtest/gtest.h>

#include "editor/block_indent.h"
#include "editor/text_fixture.h"
#include "editor/word_motion.h"

namespace jov::editor {
namespace {

struct MotionCase {
  CellPosition from;
  int direction;
  bool toWordEnd;
  CellPosition to;
};

class WordMotionTest : public TextFixture {};

TEST_F(WordMotionTest, StopsWhereTheRulesSay) {
  Load({"AB  CD", "  EF", "", "G"}, 0, 0);
  const MotionCase cases[] = {
      {{0, 0}, 1, false, {0, 4}},   // over the word and the blanks to the next word
      {{0, 1}, 1, false, {0, 4}},   // from inside a word
      {{0, 4}, 1, false, {1, 2}},   // on to the next row, past its indentation
      {{1, 2}, 1, false, {3, 0}},   // over an empty row
      {{3, 0}, 1, false, {4, 0}},   // the last word: the row after the text
      {{4, 0}, 1, false, {4, 0}},   // and no further
      {{0, 0}, 1, true, {0, 2}},    // Shift: to the end of this word
      {{0, 2}, 1, true, {0, 6}},    // from the blanks: to the end of the next one
      {{1, 4}, 1, true, {3, 1}},    // the end of the last word
      {{0, 5}, -1, false, {0, 4}},  // to the start of its own word
      {{0, 4}, -1, false, {0, 0}},  // to the word before
      {{1, 2}, -1, false, {0, 4}},  // back over the row's indentation
      {{3, 0}, -1, false, {1, 2}},  // back over the empty row
      {{0, 0}, -1, false, {0, 0}},  // at the start of the text it stays
  };
  for (const MotionCase& c : cases) {
    EXPECT_EQ(WordMoveTarget(Window(), c.from, c.direction, c.toWordEnd), c.to)
        << "from " << c.from.row << "," << c.from.column << " direction " << c.direction << " end " << c.toWordEnd;
  }
}

TEST(IndentedRow, KeepsTrailingCommentsAtTheirColumn) {
  constexpr int kTab = 2;
  constexpr int kLength = 78;
  constexpr int kAlign = 41;  // column 41 counted from 1
  const std::string aligned = "DUP" + std::string(37, ' ') + "@ c";
  const std::string indented = "  DUP" + std::string(35, ' ') + "@ c";
  struct Case {
    std::string line;
    bool unindent;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"DUP", false, "  DUP"},
      {aligned, false, indented},
      {indented, true, aligned},
      {"DUP @ c", false, "  DUP" + std::string(35, ' ') + "@ c"},  // an unplaced comment is placed
      {"@ a comment line", false, "@ a comment line"},              // left where it is
      {"@ closed @", true, "@ closed @"},
      {"", true, ""},
      {"X", true, std::nullopt},                  // no blanks to take
      {" X", true, std::nullopt},                 // fewer than a tab stop
      {std::string(77, 'X'), false, std::nullopt},  // too long to move right
      {std::string(76, 'X'), false, "  " + std::string(76, 'X')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndentedRow(c.line, c.unindent, kTab, kLength, kAlign), c.result)
        << "[" << c.line << "] unindent " << c.unindent;
  }
}

}  // namespace
}  // namespace jov::editor
