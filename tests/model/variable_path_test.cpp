/*
 * Pins down the text rules for variable paths, which are either a plain name or a braced list of
 * names. NormalizePath turns typed text into the canonical form, and the other functions are given
 * paths already in that form to split, measure, format or compare. Rejection is an empty optional
 * throughout, so results are tested for presence before their text matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/variable_path.h"

namespace jov {
namespace {

// One typed text and the canonical path it must give.
struct NormalizeCase {
  const char* text;
  const char* canonical;  // nullptr: rejected
};

TEST(NormalizePath, BuildsTheCanonicalFormOrRejects) {
  const NormalizeCase cases[] = {
      {"  {HOME   GAMES  PRG}  ", "{ HOME GAMES PRG }"},
      {"{\tHOME GAMES\t}", "{ HOME GAMES }"},
      {"{ PRG }", "PRG"},
      {"{PRG}", "PRG"},
      {"  PRG ", "PRG"},
      {"\\<<X", "\xae" "X"},  // escapes become their characters
      {"{ A \\->B }", "{ A \x1a" "B }"},
      {"{}", nullptr},
      {"{   }", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"A B", nullptr},
      {"{ A } B", nullptr},
      {"{ A { B } }", nullptr},
      {"A { B }", nullptr},
      {"{ A", nullptr},
      {"A }", nullptr},
      {"{ A }}", nullptr},
  };
  CharOptions options;
  for (const NormalizeCase& c : cases) {
    std::optional<std::string> got = NormalizePath(c.text, false, options);
    if (c.canonical) {
      // An assertion, since the next line reads the value and an empty optional has none.
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(*got, c.canonical) << c.text;
    } else {
      EXPECT_FALSE(got) << c.text << " gave " << got.value_or("");
    }
  }
}

TEST(NormalizePath, LimitsTheCanonicalFormTo80Characters) {
  CharOptions options;
  std::string name80(80, 'N');
  EXPECT_EQ(NormalizePath(name80, false, options), name80);
  EXPECT_FALSE(NormalizePath(name80 + "N", false, options));
  // 79 characters typed, but the spaces of the canonical form pass 80.
  std::string list = "{" + std::string(37, 'A') + " " + std::string(39, 'B') + "}";
  // The braces touch the names here: 1 + 37 + 1 + 39 + 1 is 79. The canonical form adds a blank
  // inside each brace and reaches 81, which is refused; one B fewer gives exactly 80.
  ASSERT_EQ(list.size(), 79u);
  EXPECT_FALSE(NormalizePath(list, false, options));
  EXPECT_TRUE(NormalizePath("{" + std::string(37, 'A') + " " + std::string(38, 'B') + "}", false, options));
  // Escapes count after translation: 27 escapes of 3 are 27 characters.
  std::string escapes;
  // The typed text is 81 characters long, so a limit applied before translation would refuse it.
  for (int i = 0; i < 27; ++i) escapes += "\\<<";
  EXPECT_TRUE(NormalizePath(escapes, false, options));
}

TEST(NormalizePath, TypedDigraphsOnlyWithTheFlagAndTheSetting) {
  CharOptions on;
  on.convertSpecialChars = true;
  CharOptions off;
  // Conversion needs both the argument and the option; with either one off, the two characters
  // stay as typed.
  EXPECT_EQ(NormalizePath("A<<B", true, on), "A\xae" "B");
  EXPECT_EQ(NormalizePath("A<<B", false, on), "A<<B");
  EXPECT_EQ(NormalizePath("A<<B", true, off), "A<<B");
}

TEST(IsValidPath, NameCharactersIncludeTheUpperHalf) {
  EXPECT_TRUE(IsValidPath("\xe0\xe1"));
  EXPECT_TRUE(IsValidPath("{ \xe0 B }"));
  EXPECT_FALSE(IsValidPath("\xe0 B"));
}

TEST(ParentPath, IsAlwaysAListAndNoneForAPlainName) {
  EXPECT_EQ(ParentPath("{ HOME GAMES PRG }"), "{ HOME GAMES }");
  EXPECT_EQ(ParentPath("{ HOME PRG }"), "{ HOME }");
  // A list of one name has no parent, just as a plain name has none.
  EXPECT_FALSE(ParentPath("{ HOME }"));
  EXPECT_FALSE(ParentPath("PRG"));
}

TEST(PathElement, IndexesTheNamesOfAList) {
  EXPECT_EQ(PathElement("{ HOME GAMES PRG }", 0), "HOME");
  EXPECT_EQ(PathElement("{ HOME GAMES PRG }", 2), "PRG");
  EXPECT_FALSE(PathElement("{ HOME GAMES PRG }", 3));
  // A plain name has no elements even at index 0, while VariableName accepts both forms.
  EXPECT_FALSE(PathElement("PRG", 0));
  EXPECT_EQ(VariableName("{ HOME GAMES PRG }"), "PRG");
  EXPECT_EQ(VariableName("PRG"), "PRG");
}

TEST(FormatPathAsString, CountsCalculatorCharactersOfTheBracedPath) {
  // A plain name is put in braces before counting: { PRG } is 7 characters.
  EXPECT_EQ(FormatPathAsString("PRG"), "C$ 7 { PRG }");
  EXPECT_EQ(FormatPathAsString("{ HOME PRG }"), "C$ 12 { HOME PRG }");
  // An escape is one calculator character.
  EXPECT_EQ(FormatPathAsString("A\\<)"), "C$ 6 { A\\<) }");
  // 70 characters become 74 with braces and blanks, and the prefix "C$ 74 " brings the whole to
  // 80. One more gives 81 and no result.
  EXPECT_TRUE(FormatPathAsString(std::string(70, 'X')));
  EXPECT_FALSE(FormatPathAsString(std::string(71, 'X')));
}

TEST(ComparePaths, OrdersPunctuationNamesListsAndPrefixes) {
  // The input is out of order on purpose, with a lower-case name among the capitals to show that
  // case does not affect the order.
  std::vector<std::string> paths = {"b", "A", "{ HOME X }", "A1", "#X"};
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) { return ComparePaths(a, b) < 0; });
  EXPECT_EQ(paths, (std::vector<std::string>{"#X", "A", "A1", "b", "{ HOME X }"}));
  EXPECT_EQ(ComparePaths("abc", "ABC"), 0);
  // The paths first differ where one has a blank and the other a 0, so the shorter name comes
  // first.
  EXPECT_EQ(ComparePaths("{ D1 B }", "{ D10 B }"), -1);  // space before a digit
  EXPECT_EQ(ComparePaths("A\xe0", "A#"), 1);              // both other: by code
  EXPECT_EQ(ComparePaths("A9", "AZ"), -1);
  EXPECT_EQ(ComparePaths("AZ", "A9"), 1);
}

}  // namespace
}  // namespace jov
