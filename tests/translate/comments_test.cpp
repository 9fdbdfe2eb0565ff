#include "translate/comments.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace jov {
namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

TEST(ScanCommentChar, MarksCommentsOutsideStringsAndQuotedNames) {
  struct Case {
    std::string line;
    std::string inComment;  // '1' for each character of a comment
    CommentScanner::State after;
  };
  const Case cases[] = {
      {"A @c@ \"x@y\" @\"q", "001110000000111", CommentScanner::kComment},
      {"'a@b' @x", "00000011", CommentScanner::kComment},
      {"@ \"x @ y", "11111100", CommentScanner::kNormal},  // quotes in a comment are plain
      {"\"it's\" @c", "000000011", CommentScanner::kComment},
      {"'it\"s' \"x", "000000000", CommentScanner::kString},
      {"\"open @", "0000000", CommentScanner::kString},
  };
  for (const Case& c : cases) {
    CommentScanner scanner;
    std::string marks;
    for (char ch : c.line) marks += scanner.ScanCommentChar(ch) ? '1' : '0';
    EXPECT_EQ(marks, c.inComment) << c.line;
    EXPECT_EQ(scanner.state(), c.after) << c.line;
  }
}

TEST(ScanCommentChar, NulResetsTheScanner) {
  CommentScanner scanner;
  for (char ch : std::string("A \"x")) scanner.ScanCommentChar(ch);
  EXPECT_EQ(scanner.ScanCommentChar('\0'), 0);
  EXPECT_EQ(scanner.state(), CommentScanner::kNormal);
  EXPECT_EQ(scanner.ScanCommentChar('@'), 1);
}

TEST(TrailingCommentPos, FindsOnlyACommentOpenAtTheEnd) {
  struct Case {
    std::string line;
    int pos;
  };
  const Case cases[] = {
      {"A \"x@y\"", 0},  {"A @ note", 2},   {"A @ note @", 0}, {"A @ note @ x", 0},
      {"@ whole", -1},   {"A @x@ B @y", 8}, {"\"a@b\" @c", 6}, {"'n@m' @c", 6},
      {"", 0},           {"A @", 2},        {"A \"open @", 0}, {"@x@ @y", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(TrailingCommentPos(c.line), c.pos) << c.line;
}

// The trailing comment is found by jumping between quotes and "@"s; the
// character-by-character scanner is the reference.
TEST(TrailingCommentPos, AgreesWithTheScanner) {
  const std::string alphabet = std::string("@\"' x", 5) + '\0';
  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  // Long enough for several words of the eight-at-a-time search.
  std::uniform_int_distribution<int> length(0, 40);
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int k = length(random); k > 0; --k) line += alphabet[pick(random)];
    CommentScanner scanner;
    int opened = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      CommentScanner::State before = scanner.state();
      scanner.ScanCommentChar(line[i]);
      if (before != CommentScanner::kComment && scanner.state() == CommentScanner::kComment) {
        opened = i == 0 ? -1 : static_cast<int>(i);
      }
    }
    int expected = scanner.state() == CommentScanner::kComment ? opened : 0;
    ASSERT_EQ(TrailingCommentPos(line), expected) << testing::PrintToString(line);
  }
}

TEST(AlignComment, MovesTheCommentToItsColumnWithinTheLine) {
  struct Case {
    std::string line;
    int maxLength;
    int commentAlign;
    std::string aligned;
  };
  const std::string code70(70, 'X');
  const Case cases[] = {
      {"DUP @x", 78, 41, "DUP" + Blanks(37) + "@x"},
      // Only the room left before the maximum length is used.
      {code70 + "@234567", 78, 41, code70 + " @234567"},
      {"X@c", 10, 41, "X" + Blanks(7) + "@c"},
      {"DUP@x", 6, 2, "DUP @x"},
      {"DUP@x", 5, 2, "DUP@x"},
      {"DUP@x", 3, 2, "DUP@x"},  // already longer than the maximum
      // Moving left keeps two blanks after the code.
      {"X" + Blanks(17) + "@c", 78, 2, "X  @c"},
      {"A   @c", 78, 3, "A  @c"},
      {Blanks(18) + "@c", 78, 2, "  @c"},
      // Too close to the code: two blanks, room permitting.
      {"DUP@x", 78, 2, "DUP  @x"},
      {"DUP @x", 78, 2, "DUP  @x"},
      {" @x", 78, 1, " @x"},
      // Left alone: alignment off, a whole-line comment, no trailing one.
      {"DUP @x", 78, 0, "DUP @x"},
      {"@ whole", 78, 41, "@ whole"},
      {"A \"@\" B", 78, 41, "A \"@\" B"},
      {"A @c@ B", 78, 41, "A @c@ B"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    AlignComment(line, c.maxLength, c.commentAlign);
    EXPECT_EQ(line, c.aligned) << "'" << c.line << "' " << c.commentAlign;
  }
}

TEST(IsCommentAligned, OnlyWhenAlignCommentChangesNothing) {
  const std::string alphabet = "@\"x  ";
  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 14);
  int commentsInPlace = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int k = length(random); k > 0; --k) line += alphabet[pick(random)];
    for (int commentAlign : {0, 1, 4, 8}) {
      if (!IsCommentAligned(line, commentAlign)) continue;
      if (TrailingCommentPos(line) > 0 && commentAlign > 0) ++commentsInPlace;
      std::string placed = line;
      AlignComment(placed, 16, commentAlign);
      ASSERT_EQ(placed, line) << commentAlign;
    }
  }
  EXPECT_GT(commentsInPlace, 0);  // not only lines without a comment
}

TEST(CollapseCommentPadding, RemovesAlignmentBlanks) {
  struct Case {
    std::string line;
    int column;
    bool keepTwo;
    int commentAlign;
    std::string collapsed;
    int removedBeforeColumn;
  };
  const Case cases[] = {
      // Committing a line: every blank between code and comment goes.
      {"DUP     @c", 0, false, 41, "DUP@c", 0},
      {"DUP     @c", 0, true, 41, "DUP  @c", 0},
      {"A \"@\"  @c", 0, false, 41, "A \"@\"@c", 0},
      // Typing after the comment's start: the cursor moves left with it.
      {"DUP     @c", 12, true, 41, "DUP  @c", 3},
      {"DUP  @c", 12, true, 41, "DUP  @c", 0},
      {"DUP     @c", 12, false, 41, "DUP     @c", 0},
      // Typing before it: only the blanks from the cursor on.
      {"DUP     @c", 5, false, 41, "DUP  @c", 0},
      {"DUP     @c", 8, false, 41, "DUP     @c", 0},
      // The comment never becomes a whole-line comment.
      {Blanks(8) + "@c", 0, false, 41, " @c", 0},
      {Blanks(8) + "@c", 12, true, 41, "   @c", 5},
      // Nothing to do.
      {"DUP     @c", 0, false, 0, "DUP     @c", 0},
      {"@c", 0, false, 41, "@c", 0},
      {"DUP   ", 0, false, 41, "DUP   ", 0},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(CollapseCommentPadding(line, c.column, c.keepTwo, c.commentAlign),
              c.removedBeforeColumn)
        << "'" << c.line << "' column " << c.column;
    EXPECT_EQ(line, c.collapsed) << "'" << c.line << "' column " << c.column;
  }
}

}  // namespace
}  // namespace jov
