/*
 * Checks the store of command names and the conversion of lower case commands in a line to upper
 * case. AddLine strips blanks and a ";" comment, normalises escapes and files the command in lower
 * case: list 1 to 26 by its first letter, list 0 for other starts. Contains and
 * ConvertCommandWords then look words up there, so a line must hold its escapes in the same normal
 * form to match.
 */
#include "translate/command_words.h"

#include "translate/text_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov {
namespace {

// Results of AddLine are dropped, so a refused line would show up just as a missing command.
CommandWords WordsOf(const std::vector<std::string>& lines) {
  CommandWords words;
  for (const std::string& line : lines) words.AddLine(line, CharOptions{});
  return words;
}

TEST(CommandWordsTest, FileLinesGiveEntriesInTheirLetterLists) {
  CommandWords words;
  EXPECT_EQ(words.AddLine("dup", {}), CommandWords::LineResult::Added);
  EXPECT_EQ(words.AddLine("  SWAP ; exchange", {}), CommandWords::LineResult::Added);
  EXPECT_EQ(words.AddLine("; comment", {}), CommandWords::LineResult::Ignored);
  EXPECT_EQ(words.AddLine(" \t ", {}), CommandWords::LineResult::Ignored);
  // An entry is a length byte and the rest of the word; the first letter is implied by the list.
  // "dup" in list 4 is thus 2 and "up", and "swap" in list 19 is 3 and "wap".
  EXPECT_EQ(words.List(4), std::string("\x02up"));
  EXPECT_EQ(words.List(19), std::string("\x03wap"));
  EXPECT_TRUE(words.Contains("dup"));
  EXPECT_TRUE(words.Contains("swap"));
  EXPECT_FALSE(words.Contains("du"));
}

TEST(CommandWordsTest, BadLinesAreRefused) {
  CommandWords words;
  EXPECT_EQ(words.AddLine("x", {}), CommandWords::LineResult::TooShort);
  EXPECT_EQ(words.AddLine("x ; one letter", {}), CommandWords::LineResult::TooShort);
  EXPECT_EQ(words.AddLine("du\x01p", {}), CommandWords::LineResult::InvalidChar);
  EXPECT_EQ(words.AddLine("\xe3pi", {}), CommandWords::LineResult::InvalidChar);
  EXPECT_TRUE(words.Empty());
}

TEST(CommandWordsTest, ACommandLongerThanItsLengthByteIsNotStored) {
  // A pair of backslashes is stored as \092: 64 pairs need 256 bytes.
  CommandWords words;
  // 128 backslashes are 64 pairs of 4 bytes, 256, one more than a length byte can hold; 126 make
  // 63 pairs and 252 bytes, which fit.
  EXPECT_EQ(words.AddLine("d" + std::string(128, '\\') + " long", {}), CommandWords::LineResult::Ignored);
  EXPECT_EQ(words.AddLine("d" + std::string(126, '\\'), {}), CommandWords::LineResult::Added);
  EXPECT_EQ(words.AddLine("dup", {}), CommandWords::LineResult::Added);
  EXPECT_EQ(words.List(4).size(), 1 + 252 + 3u);
  // Finding dup means stepping over an entry of length 252, which would be negative if the byte
  // were read as a signed char.
  EXPECT_TRUE(words.Contains("dup"));
}

TEST(CommandWordsTest, CommandsNotStartingWithALetterGoToListZero) {
  const CommandWords words = WordsOf({"2drop", "==", "ERR0"});
  // List 0 keeps the whole word, since its first character cannot be told from the list. The
  // literal is split because \x052 would be read as one hex escape.
  EXPECT_EQ(words.List(0), std::string("\x05" "2drop\x02=="));
  EXPECT_EQ(words.List(5), std::string("\x03rr0"));
}

TEST(CommandWordsTest, EscapesAreNormalisedAsTypedTextIs) {
  // A command written with an escape matches the word as a committed line
  // holds it: escapes in their canonical form.
  const CommandWords words = WordsOf({"\\->NUM"});
  std::string typed = "\\->num";
  TranslateText(typed, true, CharOptions{});
  // Makes sure that translation did change the text; otherwise the lookup below would prove
  // nothing about normalising.
  EXPECT_NE(typed, "\\->num");
  EXPECT_TRUE(words.Contains(typed));
  words.ConvertCommandWords(typed);
  std::string expected = "\\->NUM";
  TranslateText(expected, true, CharOptions{});
  EXPECT_EQ(typed, expected);
}

struct ConvertCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string line;
  std::string converted;
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, ConvertsKnownCommandsWrittenInLowerCase) {
  const CommandWords words = WordsOf({"dup", "swap", "2drop", "fs?"});
  std::string line = GetParam().line;
  words.ConvertCommandWords(line);
  EXPECT_EQ(line, GetParam().converted);
}

// The same word is treated by its surroundings: + separates words inside single quotes, so
// 'dup+swap' is converted, but outside them dup+swap is one unknown word. Text in double quotes
// and between two @ stays as it is, and a capital letter, as in Dup, keeps a word from being
// converted.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertTest,
    ::testing::Values(
        ConvertCase{"CapitalCommentAndStringUntouched", "dup swap Dup @ dup @ \"dup\"",
                    "DUP SWAP Dup @ dup @ \"dup\""},
        ConvertCase{"QuotedNameSplitAtOperators", "'dup+swap'", "'DUP+SWAP'"},
        ConvertCase{"OperatorJoinsWordsInNormalText", "dup+swap", "dup+swap"},
        ConvertCase{"NumberNotInListZero", "1e3 x", "1e3 x"},
        ConvertCase{"ListZeroCommand", "2drop", "2DROP"},
        ConvertCase{"QuestionMarkIsPartOfTheWord", "fs? fs", "FS? fs"},
        ConvertCase{"DelimitersAroundWords", "{dup}(swap)[dup];dup", "{DUP}(SWAP)[DUP];DUP"},
        ConvertCase{"CommentClosedThenCode", "@ note @dup", "@ note @DUP"},
        ConvertCase{"LongerWordNotAPrefixMatch", "dupe swapx", "dupe swapx"}),
    [](const ::testing::TestParamInfo<ConvertCase>& c) { return std::string(c.param.name); });

TEST(CommandWordsTest, NothingLoadedConvertsNothing) {
  std::string line = "dup swap";
  // A fresh object has empty lists, so the lookup must cope with having no entries.
  CommandWords().ConvertCommandWords(line);
  EXPECT_EQ(line, "dup swap");
}

}  // namespace
}  // namespace jov
