/*
 * Checks what the help compiler writes. Some tests build files and read them back with the
 * editor's own help reader, which shows that writer and reader agree. Others compare two small
 * files and an encoded line byte by byte, which catches a change of layout that writer and reader
 * would share. The last group runs the hlpc program in a temporary directory and looks at its exit
 * status, its messages and the file it leaves, and calls the file writer directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "help/help_files.h"
#include "help/help_fixture.h"
#include "help/help_text.h"
#include "support/run_program.h"
#include "tools/hlpc/output_file.h"

namespace jov::hlpc {
namespace {

using help::HelpTopic;
using help::ReadResult;
using help::ShortHelpText;
using test::ShortFileOf;
using test::TopicFileOf;

std::string Text(const help::HelpLine& line) {
  std::string s;
  for (const help::HelpCell& c : line) s += static_cast<char>(c.ch);
  return s;
}

std::string Bold(const help::HelpLine& line) {
  std::string s;
  for (const help::HelpCell& c : line) s += c.bold ? 'B' : '.';
  return s;
}

// Failures are recorded with EXPECT, so a caller may get an incomplete topic; callers therefore
// check the number of lines or use at() before they read one.
HelpTopic Topic(const std::string& file, const std::string& name) {
  uint32_t offset = 0;
  HelpTopic topic;
  EXPECT_EQ(help::FindTopicOffset(file, name, offset), ReadResult::Ok) << name;
  EXPECT_EQ(help::ReadTopic(file, offset, 73, topic), ReadResult::Ok) << name;
  return topic;
}

TEST(HlpcOutputTest, TopicsComeBackWithTheirNamesLinksBoldAndBrowsing) {
  // Blank lines before a topic's first text are dropped, so Contents has two lines. The blank line
  // inside Help on Help is kept, but loses its three spaces.
  std::string file = TopicFileOf(
      ".topic Contents\n.title Jovix Help\n\n@*Topics@*\n@{Help on Help} ----------\n"
      ".topic Help on Help\n.alias HELP\nBack: @{contents}\n   \n@{Browse@#024} @{@#027Back}\n"
      ".topic \u2192NUM\n..\u2192 @#013 @@ @q\n");
  HelpTopic contents = Topic(file, "CONTENTS");
  EXPECT_EQ(contents.title, "Jovix Help");
  ASSERT_EQ(contents.lines.size(), 2u);
  EXPECT_EQ(Text(contents.lines[0]), "Topics");
  EXPECT_EQ(Bold(contents.lines[0]), "BBBBBB");
  EXPECT_EQ(Text(contents.lines[1]), "\x02Help on Help\x01 ----------");
  HelpTopic help = Topic(file, "help");
  // Found by its alias but titled by its name, since the source gives no title.
  EXPECT_EQ(help.title, "Help on Help");
  EXPECT_EQ(Text(help.lines.at(0)), "Back: \x02" "contents\x01");
  EXPECT_EQ(Text(help.lines.at(1)), "");
  EXPECT_EQ(Text(help.lines.at(2)), "\x02" "Browse\x18\x01 \x02\x1b" "Back\x01");
  HelpTopic num = Topic(file, "\x1Anum");
  // In order: a doubled dot at the line start gives one dot, the arrow becomes code page 437
  // character 0x1A, @#013 gives character 13, @@ gives one @, and @q stays as written.
  EXPECT_EQ(Text(num.lines.at(0)), ".\x1A \x0D @ @q");
  // Browsing runs through the topics in the order written.
  uint32_t first = 0;
  uint32_t second = 0;
  uint32_t third = 0;
  help::FindTopicOffset(file, "Contents", first);
  help::FindTopicOffset(file, "Help on Help", second);
  help::FindTopicOffset(file, "\x1ANUM", third);
  EXPECT_EQ(contents.previous, 0u);
  EXPECT_EQ(contents.next, second);
  EXPECT_EQ(help.previous, first);
  EXPECT_EQ(help.next, third);
  EXPECT_EQ(num.next, 0u);
}

TEST(HlpcOutputTest, TheTopicFileLayoutByteForByte) {
  // The index ends at 107, the chain of "1" takes 7 bytes and that of "Ab" 8. Both names therefore
  // point to the topic at 108 + 7 + 8 = 123, which is 0x7B.
  std::string file = TopicFileOf(".topic Ab\n.alias 1\nx\x20\x20\x20\x20\x20y\n@*@{ab}@*\n");
  std::string expected(108, '\0');
  expected[0] = 108;  // names not starting with a letter: the chain of "1"
  expected[4] = 115;  // A: the chain of "Ab"
  expected += std::string("\x01" "1") + std::string("\x7B\0\0\0", 4) + '\0';
  expected += std::string("\x02" "Ab") + std::string("\x7B\0\0\0", 4) + '\0';
  // The explicit lengths are needed because these literals contain zero bytes.
  expected += std::string("\x02\x00" "Ab\x00", 5) + std::string(8, '\0');
  expected += std::string("x\x01\x05 y\x00", 6);
  // Bold on, the opening mark as a run of one, the target as spelled in the source, the closing
  // mark, bold off. Written bare, the marks would be read as run and bold codes.
  expected += std::string("\x02\x01\x01\x02" "ab\x01\x01\x01\x02\x00", 11);
  EXPECT_EQ(file, expected);
}

TEST(HlpcOutputTest, TheShortHelpLayoutByteForByte) {
  std::string file = ShortFileOf(".context 1002 1001\n.title T\n==========\n.context 5\nz\n");
  std::string expected(120, '\0');
  expected[0] = 120;   // contexts 1 to 99: the chain of 5
  expected[40] = static_cast<char>(132);  // 1000 to 1099
  // The chains take 12 and 18 bytes, so the first text is at 120 + 12 + 18 = 150 (0x96). It has 8
  // bytes, so the second is at 158 (0x9E).
  expected += std::string("\x05\x00\x9E\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
  // Sorted by number, 1001 before 1002, although the source names them the other way round.
  expected += std::string("\xE9\x03\x96\x00\x00\x00\xEA\x03\x96\x00\x00\x00", 12);
  expected += std::string(6, '\0');
  expected += std::string("\x01\x00T\x00\x01\x0A=\x00", 8);
  expected += std::string("\x01\x00\x00z\x00", 5);
  EXPECT_EQ(file, expected);
}

TEST(HlpcOutputTest, ShortHelpComesBackForEachOfItsContexts) {
  std::string file = ShortFileOf(".context 304 2999\n.title Cannot Open\nThe file is missing,\n\nor locked.\n\n");
  for (int context : {304, 2999}) {
    ShortHelpText text;
    ASSERT_EQ(help::ReadShortHelpText(file, context, text), ReadResult::Ok) << context;
    EXPECT_EQ(text.title, "Cannot Open");
    // The blank line in the middle counts; the one at the end is dropped.
    ASSERT_EQ(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[2], "or locked." + std::string(46, ' '));
  }
}

TEST(HlpcOutputTest, LongRepeatsAreSplitIntoRunsOf255) {
  // A run's count is one byte, so 600 becomes 255 + 255 + 90, and 90 is 0x5A.
  MarkedLine line(600, '-');
  std::string encoded = EncodeLine(line);
  EXPECT_EQ(encoded, std::string("\x01\xFF-\x01\xFF-\x01\x5A-\x00", 10));
}

class HlpcProgramTest : public testing::Test {
 protected:
  jov::test::ProgramResult Run(const std::vector<std::string>& args) {
    return jov::test::RunProgram(jov::test::BinPath("hlpc"), args, dir_.Path());
  }
  jov::test::TempDir dir_;
};

TEST_F(HlpcProgramTest, ABadSourceLeavesTheOldFileAlone) {
  dir_.Write("OUT.HLP", "old");
  dir_.Write("a.topics", ".topic A\n@{B}\n");
  auto result = Run({"topics", "OUT.HLP", "a.topics"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardError, "a.topics:2: link to missing topic \"B\"\n");
  EXPECT_EQ(dir_.Read("OUT.HLP"), "old");
}

TEST_F(HlpcProgramTest, LinksMayLeadToAnotherSourceOfTheSameFile) {
  dir_.Write("OUT.HLP", "old");
  dir_.Write("a.topics", ".topic A\n@{B}\n");
  dir_.Write("b.topics", ".topic B\nthere\n");
  // B is defined only in the second source, so links can be checked only after both are parsed.
  // The output is the same as for the two sources joined into one.
  auto result = Run({"topics", "OUT.HLP", "a.topics", "b.topics"});
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
  EXPECT_EQ(dir_.Read("OUT.HLP"), TopicFileOf(".topic A\n@{B}\n.topic B\nthere\n"));
}

TEST_F(HlpcProgramTest, UsageAndUnreadableSources) {
  EXPECT_EQ(Run({"--help"}).exitStatus, 0);
  EXPECT_THAT(Run({"--help"}).standardOutput, testing::HasSubstr("@{NAME}"));
  // Status 2 means a wrong call, here a missing source or an unknown kind of file. A source that
  // cannot be read gives status 1, as a faulty one does.
  EXPECT_EQ(Run({"topics", "OUT.HLP"}).exitStatus, 2);
  EXPECT_EQ(Run({"pages", "OUT.HLP", "x"}).exitStatus, 2);
  auto missing = Run({"short", "OUT.HLP", "none.short"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.standardError, "hlpc: cannot read none.short\n");
}

TEST(HlpcOutputFileTest, AFailedWriteLeavesNothingBehind) {
  jov::test::TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "no/such/dir/X.HLP", "bytes", error));
  EXPECT_THAT(error, testing::HasSubstr("cannot create a file beside"));
  ASSERT_TRUE(WriteFileAtomically(dir / "X.HLP", "new", error)) << error;
  EXPECT_EQ(dir.Read("X.HLP"), "new");
}

}  // namespace
}  // namespace jov::hlpc
