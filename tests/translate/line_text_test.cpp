/*
 * Checks the blank test, trimming and padding of line text with small tables, including bytes
 * above 127, which are negative where char is signed.
 */
#include "translate/line_text.h"

#include <gtest/gtest.h>

#include <string>

#include "translate/test_bytes.h"

namespace jov {
namespace {

using test::Pc;

TEST(IsBlank, OnlyAsciiWhiteSpaceIsBlank) {
  struct Case {
    std::string text;
    bool blank;
  };
  // An empty text counts as blank, while controls outside the white space and bytes from 160 up do
  // not.
  const Case cases[] = {
      {"", true},           {" \t\r\n\v\f", true}, {" a ", false},
      {Pc({1}), false},     {Pc({200}), false},    {Pc({255}), false},
      {" " + Pc({160}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBlank(c.text), c.blank) << c.text;
}

TEST(TrimSet, RemovesWhiteSpaceControlsAndSetFromBothEnds) {
  struct Case {
    std::string text;
    std::string set;
    std::string trimmed;
  };
  // Codes 1, 31 and 127 go even with an empty set, but 255 goes only when the set holds it. Blanks
  // and set characters may alternate: "; a ;" leaves "a".
  const Case cases[] = {
      {"  abc \t", "", "abc"},
      {Pc({1, 127, ' ', 'a', 31}), "", "a"},
      {";;a b;", ";", "a b"},
      {"; a ;", ";", "a"},
      {Pc({255, 'a', 255}), "", Pc({255, 'a', 255})},
      {Pc({255, 'a', 174}), Pc({255}), Pc({'a', 174})},
      {"   ", "", ""},
      {"xx", "x", ""},
      {"", "x", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TrimSet(text, c.set);
    EXPECT_EQ(text, c.trimmed) << c.text;
  }
}

TEST(PadCopy, CutsOrFillsToTheWidth) {
  EXPECT_EQ(PadCopy("AB", '.', 5), "AB...");
  EXPECT_EQ(PadCopy("ABCDEFG", '.', 5), "ABCDE");
  EXPECT_EQ(PadCopy("", ' ', 3), "   ");
  EXPECT_EQ(PadCopy("ABC", '.', 0), "");
}

}  // namespace
}  // namespace jov
