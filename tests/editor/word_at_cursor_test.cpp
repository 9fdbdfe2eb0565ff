/*
 * Checks what F1 looks up for a cursor position in a line. HelpTopicAtCursor gives the topic's
 * text, taking a whole link in a help window and otherwise a single word, and WordAtCursor gives
 * the word's place. Columns count from 0.
 */
#include "editor/word_at_cursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace jov::editor {
namespace {

struct TopicCase {
  const char* what;
  std::string line;
  int column;
  bool helpWindow;
  std::optional<std::string> topic;
};

TEST(WordAtCursorTest, FindsWhatF1AsksHelpFor) {
  const std::optional<std::string> none;
  // The literals are split after a hex escape because it takes in every hex digit that follows:
  // "\x02DUP" would begin with the character 2D, not with the link mark.
  const TopicCase cases[] = {
      {"on a word", "1 2 SWAP DROP", 5, false, "SWAP"},
      {"blank right after a word", "1 2 SWAP DROP", 8, false, "SWAP"},
      {"past the end of the line", "DUP", 40, false, "DUP"},
      {"leading blanks", "   DUP", 1, false, none},
      {"empty line", "", 0, false, none},
      {"brackets and quotes separate", "{ \"A\" 'X' }", 7, false, "X"},
      {"operator outside quotes belongs to the word", "X 2 +SIN", 5, false, "+SIN"},
      {"operator inside a quoted name is a word", "'A+B'", 2, false, "+"},
      {"operators end words inside a quoted name", "'SIN(X)+COS(Y)'", 9, false, "COS"},
      {"a comment's @ separates", "DUP@note@", 5, false, "note"},
      {"link the cursor is on", "     see \x02" "Stack Diagrams\x01 below", 14, true, "Stack Diagrams"},
      {"just behind a link", "     \x02" "DUP\x01  x", 10, true, "DUP"},
      {"word after a link is not the link", "     \x02" "DUP\x01 SWAP", 12, true, "SWAP"},
      {"on the opening mark", "     \x02" "DUP\x01", 5, true, "DUP"},
      {"help window word without a link", "     Browse the topics", 8, true, "Browse"},
      {"link marks separate in edit windows too", "\x02" "DUP\x01", 2, false, "DUP"},
      {"command link with its arrow", "     \x02\x1B" "Back\x01", 8, true, "\x1B" "Back"},
  };
  for (const TopicCase& c : cases) {
    EXPECT_EQ(HelpTopicAtCursor(c.line, c.column, c.helpWindow), c.topic) << c.what;
  }
}

TEST(WordAtCursorTest, GivesTheWordsPlaceInTheLine) {
  const std::optional<WordSpan> word = WordAtCursor("  << DUP * >>", 6);
  ASSERT_TRUE(word.has_value());
  // Two blanks, the two brackets and another blank take columns 0 to 4, so the word starts at 5,
  // left of the cursor.
  EXPECT_EQ(word->start, 5);
  EXPECT_EQ(word->length, 3);
}

}  // namespace
}  // namespace jov::editor
