/*
 * Checks how a search text is turned into a pattern and where that pattern first matches in one
 * line. A case runs PreparePattern and then MatchLine from a start column, and compares the
 * columns found, the end being one past the match. The table covers letter case and the \w escape,
 * which takes a run of blanks or, next to other text, also matches at a line's edge without any.
 */
#include "editor/search_pattern.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace jov::editor {
namespace {

struct MatchCase {
  const char* name;
  const char* search;
  const char* line;
  int from;
  bool matchCase;
  int start;  // -1: no occurrence
  int end;
};

class MatchLineTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchLineTest, FindsTheFirstOccurrenceFromTheColumn) {
  const MatchCase& c = GetParam();
  const std::optional<SearchPattern> pattern = PreparePattern(c.search);
  ASSERT_TRUE(pattern);
  const std::optional<LineMatch> m = MatchLine(c.line, c.from, *pattern, c.matchCase);
  if (c.start < 0) {
    // gtest evaluates the message only when the check fails, and then m holds a match, so an empty
    // m is not read here.
    EXPECT_FALSE(m) << m->start << ".." << m->end;
    return;
  }
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start, c.start);
  EXPECT_EQ(m->end, c.end);
}

// In FOR\wNEXT the escape takes four blanks, so the match ends at 3 + 4 + 4 = 11. In "AB ABX AB C"
// the AB at 0 has a blank but no C after it and the one at 3 has an X, so the search goes on to 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchLineTest,
    ::testing::Values(
        MatchCase{"plain", "abc", "xxabcxx", 0, true, 2, 5},
        MatchCase{"from_a_later_column", "a", "a a", 1, true, 2, 3},
        MatchCase{"at_the_column_itself", "a", "xa", 1, true, 1, 2},
        MatchCase{"case_differs_with_match_case", "ABC", "xabc", 0, true, -1, 0},
        MatchCase{"case_ignored", "ABC", "xaBc", 0, false, 1, 4},
        MatchCase{"only_letters_fold", "[", "{", 0, false, -1, 0},
        MatchCase{"white_between_words", "FOR\\wNEXT", "FOR    NEXT", 0, true, 0, 11},
        MatchCase{"white_needs_a_blank", "FOR\\wNEXT", "FORNEXT", 0, true, -1, 0},
        MatchCase{"white_then_case_ignored", "a\\wb", "x A  B", 0, false, 2, 6},
        MatchCase{"leading_white_at_line_start", "\\wEND", "END", 0, true, 0, 3},
        MatchCase{"leading_white_takes_the_blanks", "\\wEND", "X  END", 0, true, 1, 6},
        MatchCase{"leading_white_not_inside_a_word", "\\wEND", "XEND", 0, true, -1, 0},
        MatchCase{"trailing_white_at_line_end", "END\\w", "X END", 0, true, 2, 5},
        MatchCase{"trailing_white_takes_the_blanks", "END\\w", "END  X", 0, true, 0, 5},
        MatchCase{"trailing_white_not_inside_a_word", "END\\w", "ENDX", 0, true, -1, 0},
        MatchCase{"white_alone_matches_blanks", "\\w", "AB  CD", 0, true, 2, 4},
        MatchCase{"white_alone_needs_blanks", "\\w", "ABCD", 0, true, -1, 0},
        MatchCase{"first_piece_resumes_after_a_miss", "AB\\wC", "AB ABX AB C", 0, true, 7, 11},
        MatchCase{"other_escapes_are_text", "\\->", "1 \\-> X", 0, true, 2, 5}),
    CaseName());

TEST(PreparePatternTest, AnEmptySearchTextFindsNothing) { EXPECT_FALSE(PreparePattern("")); }

}  // namespace
}  // namespace jov::editor
