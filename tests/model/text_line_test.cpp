#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <vector>

#include "model/text_input.h"

namespace jov {
namespace {

// Every logical line of `bytes` as ReadTextLine gives it, a cut line
// marked with "+" after its text. With `charByChar` the first character of
// each line is pushed back: the line is then read a character at a time,
// never from the buffer in one pass.
std::vector<std::string> ReadAll(const std::string& bytes, const TextLineOptions& options, bool charByChar = false) {
  TextInput in;
  in.OpenBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  bool continued = false;
  Messages messages;
  while (!in.AtEnd()) {
    if (charByChar) in.Unget(in.Get());
    EXPECT_EQ(ReadTextLine(messages, "X.TXT", in, line, options, continued), kOk);
    lines.push_back(continued ? line + "+" : line);
    if (lines.size() > 1000) break;  // a reader that never gets on
  }
  return lines;
}

TEST(TextInput, DecodesDosTextMode) {
  TextInput in;
  in.OpenBytes("a\r\nb\rc\r\x1a" "d");
  std::string got;
  for (int c = in.Get(); c != TextInput::kEnd; c = in.Get()) got += static_cast<char>(c);
  EXPECT_EQ(got, "a\nb\rc\r");
  EXPECT_EQ(in.Get(), TextInput::kEnd);
}

TEST(TextInput, PushesBackTenCharactersLastInFirstOut) {
  TextInput in;
  in.OpenBytes("z");
  for (int c = '0'; c <= '9'; ++c) EXPECT_TRUE(in.Unget(c));
  EXPECT_FALSE(in.Unget('x'));
  EXPECT_EQ(in.Get(), '9');
  EXPECT_EQ(in.Get(), '8');
}

TEST(ReadTextLine, TurnsFileCharactersIntoPcText) {
  TextLineOptions options;
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\tb\n\tc  \n", {"a b", "  c"}},
      {"\\<< \\-> \\999 \\9x\n", {"\xae \x1a \x87 \\9x"}},  // 999 is 231 (PC 135)
      {"\\\\ \\@ \\/ \\064\n", {"\\092 \\064 \\047 \\064"}},
      {"x\\\n", {"x\\"}},
      {"\\\x07", {"\\092\\007"}},  // a lone backslash must not join the escape after it
      {"\\\xab" "1", {"\\092\xae" "1"}},  // PC 174 is written as \<<
      {"\\\xe0" "1", {"\\092\x85" "1"}},
      {"\\ \xab", {"\\ \xae"}},
      {"\xab\x80\n", {"\xae\\<)"}},
      {"last", {"last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.file, options), c.lines) << c.file;
}

// Plain lines are read from the buffer in one pass; any line must read
// the same as taken a character at a time.
TEST(ReadTextLine, ALineFromTheBufferReadsAsOneCharacterAtATime) {
  const std::vector<std::string> pieces = {"a", " ", "  ", "\\", "0", "6", "4", "G", "<", "@", "\"", "'", "/",
                                           "\t", "\r", "\x1a", "\xe0", "\\<<", "\\Ga", "\\064", "\\\\",
                                           "\\@", std::string(12, 'c'), "  @ note", "\n", "\r\n", "\n"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  TextLineOptions narrow;
  narrow.maxLength = 30;
  narrow.commentAlign = 16;
  for (const TextLineOptions& options : {TextLineOptions{}, narrow}) {
    for (int n = 0; n < 3000; ++n) {
      std::string file;
      for (int k = length(random); k > 0; --k) file += pieces[pick(random)];
      ASSERT_EQ(ReadAll(file, options), ReadAll(file, options, true)) << testing::PrintToString(file);
    }
  }
}

TEST(ReadTextLine, TheEscapeFlagProtectsCommentsAndDirectives) {
  TextLineOptions options;
  options.escape = true;
  options.align = false;
  EXPECT_EQ(ReadAll("/a @b@ /\n\t/\n", options), (std::vector<std::string>{"\\047a \\064b\\064 /", "\\009/"}));
}

TEST(ReadTextLine, CutsALineThatDoesNotFit) {
  TextLineOptions options;
  options.maxLength = 10;
  EXPECT_EQ(ReadAll("123456789\n1234567890123\n", options),
            (std::vector<std::string>{"123456789", "123456789\\+", "0123"}));
  // An escape that does not fit goes whole to the continuation.
  EXPECT_EQ(ReadAll("12345678\\->\n", options), (std::vector<std::string>{"12345678\x1a"}));
  EXPECT_EQ(ReadAll("12345678\\->x\n", options), (std::vector<std::string>{"12345678\x1ax"}));
  EXPECT_EQ(ReadAll("123456789\\->x\n", options), (std::vector<std::string>{"123456789\\+", "\x1ax"}));
  EXPECT_EQ(ReadAll("12345678\\010x\n", options), (std::vector<std::string>{"12345678\\+", "\\010x"}));
  // A lone backslash before the cut goes along, so it is not doubled.
  EXPECT_EQ(ReadAll("1234567\\qrs\n", options), (std::vector<std::string>{"1234567\\q\\+", "rs"}));
  EXPECT_EQ(ReadAll("12345678\\qrs\n", options), (std::vector<std::string>{"12345678\\+", "\\qrs"}));
}

TEST(ReadTextLine, ATabWiderThanTheLineDoesNotCutForEver) {
  TextLineOptions options;
  options.tabStops = 80;
  options.maxLength = 78;
  const std::string blanks(77, ' ');
  EXPECT_EQ(ReadAll("\tx\n", options), (std::vector<std::string>{blanks + "x"}));
  EXPECT_EQ(ReadAll("\t\tx\n", options), (std::vector<std::string>{blanks + "\\+", blanks + "x"}));
}

TEST(ReadTextLine, CollapsesCommentPaddingBeforeCutting) {
  TextLineOptions options;
  options.maxLength = 20;
  options.commentAlign = 5;
  EXPECT_EQ(ReadAll("abc          @ note xy\n", options), (std::vector<std::string>{"abc  @ note xy"}));
  // A lone backslash keeps a blank before the comment.
  EXPECT_EQ(ReadAll("ab\\          @ note xy\n", options), (std::vector<std::string>{"ab\\  @ note xy"}));
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST(ReadTextLine, AReadErrorNamesTheFileAndClosesIt) {
  platform::FileSystem fs{{{3, "/"}}, "/"};
  const size_t before = OpenDescriptors();
  TextInput in;
  ASSERT_EQ(in.Open(fs, "C:\\PROC\\SELF\\MEM"), platform::DosStatus::Ok);
  ASSERT_GT(OpenDescriptors(), before);
  std::string line;
  bool continued = false;
  Messages messages;
  EXPECT_EQ(ReadTextLine(messages, "C:\\PROC\\SELF\\MEM", in, line, TextLineOptions{}, continued), kMessageFormatted);
  EXPECT_EQ(messages.Buffer().Text(), "Cannot read from file C:\\PROC\\SELF\\MEM");
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace jov
