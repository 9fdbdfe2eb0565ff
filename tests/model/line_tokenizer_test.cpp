/*
 * Checks how a line of input is split into tokens that carry both the text to use and the raw
 * bytes it came from, with the line end as a token of its own. Show() turns a token into a string
 * and Tokens() gathers them up to the line end, so a table entry can state a whole line. The later
 * tests cover the length limit on plain runs and reading a token again after it was put back.
 */
#include "model/line_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov {
namespace {

// A token as "kind:text|raw"; the line end is "end".
std::string Show(const LineToken& token) {
  switch (token.kind) {
    case LineToken::Kind::LineEnd:
      return "end";
    case LineToken::Kind::Plain:
      return "plain:" + std::string(token.text) + "|" + std::string(token.raw);
    case LineToken::Kind::Tab:
      return "tab:" + std::string(token.text) + "|" + std::string(token.raw);
    case LineToken::Kind::Escape:
      return "escape:" + std::string(token.text) + "|" + std::string(token.raw);
    case LineToken::Kind::CalcChar:
      return "calc:" + std::string(token.text) + "|" + std::string(token.raw);
  }
  return "?";
}

// The tokens of the first line of `bytes`, its end included.
std::vector<std::string> Tokens(const std::string& bytes, const TextLineOptions& options, size_t runLimit = 80) {
  TextInput in;
  in.OpenBytes(bytes);
  LineTokenizer tokens(in, options);
  std::vector<std::string> shown;
  for (;;) {
    const LineToken token = tokens.Next(runLimit);
    shown.push_back(Show(token));
    // The bound stops after 21 tokens, so a tokenizer that never reports a line end fails the
    // comparison instead of hanging the test.
    if (token.kind == LineToken::Kind::LineEnd || shown.size() > 20) return shown;
  }
}

TEST(LineTokenizer, SplitsALineIntoRunsTabsEscapesAndCalculatorCharacters) {
  TextLineOptions plain;
  TextLineOptions escaped;
  escaped.escape = true;
  TextLineOptions continuation;
  continuation.protectLeadingSlash = true;
  struct Case {
    std::string file;
    // A reference, so the option objects above must outlive the table.
    const TextLineOptions& options;
    std::vector<std::string> tokens;
  };
  // An escape that is complete, such as \<<, becomes one byte; in \9x the backslash stands alone
  // and 9x goes on as plain text. Characters that need protection become a backslash and three
  // decimal digits: the slash is code 47, hence \047, and a tab is \009. A slash is protected only
  // at the start of the line, so the last one in "/a@b\t/" stays plain.
  const Case cases[] = {
      {"a b/c@\r\nx", plain, {"plain:a b/c@|a b/c@", "end"}},
      {"a\tb", plain, {"plain:a|a", "tab:|\t", "plain:b|b", "end"}},
      {"\\<<\\9x\\->", plain, {"escape:\xae|\\<<", "escape:\\|\\", "plain:9x|9x", "escape:\x1a|\\->", "end"}},
      // A lone backslash before what is written as an escape keeps apart.
      {"\\\x07\xab", plain, {"escape:\\092|\\", "calc:\\007|\x07", "calc:\xae|\xab", "end"}},
      {"\\\n", plain, {"escape:\\|\\", "end"}},
      {"\\0\n5", plain, {"escape:\\|\\", "plain:0|0", "end"}},
      {"\\0\r\n5", plain, {"escape:\\|\\", "plain:0|0", "end"}},
      {"/a@b\t/", escaped, {"calc:\\047|/", "plain:a|a", "calc:\\064|@", "plain:b|b", "calc:\\009|\t", "plain:/|/", "end"}},
      {"/x", continuation, {"calc:\\047|/", "plain:x|x", "end"}},
      {"x/", continuation, {"plain:x|x", "plain:/|/", "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.file, c.options), c.tokens) << testing::PrintToString(c.file);
}

// The line reader takes a run whole: it must fit.
TEST(LineTokenizer, APlainRunHoldsAtMostTheLimit) {
  for (size_t limit = 1; limit <= 3; ++limit) {
    std::string text;
    for (const std::string& token : Tokens("abcdefg", TextLineOptions{}, limit)) {
      if (token == "end") break;
      // The raw bytes follow the first bar; they are what the limit applies to.
      const std::string run = token.substr(token.find('|') + 1);
      EXPECT_LE(run.size(), limit) << token;
      text += run;
    }
    // Joined again, the pieces must give the input, so cutting a run loses and repeats nothing.
    EXPECT_EQ(text, "abcdefg");
  }
}

TEST(LineTokenizer, ATokenPutBackComesAgain) {
  TextInput in;
  in.OpenBytes("\\->x\\9\n");
  const TextLineOptions options;
  LineTokenizer tokens(in, options);
  for (const char* expected : {"escape:\x1a|\\->", "plain:x|x", "escape:\\|\\"}) {
    tokens.PutBack(tokens.Next(1));
    EXPECT_EQ(Show(tokens.Next(1)), expected);
  }
  // The 9 is still ahead, and asking must not consume it, since the next call has to return it.
  EXPECT_FALSE(tokens.LineEndsNext());
  EXPECT_EQ(Show(tokens.Next(1)), "plain:9|9");
  EXPECT_TRUE(tokens.LineEndsNext());
}

}  // namespace
}  // namespace jov
