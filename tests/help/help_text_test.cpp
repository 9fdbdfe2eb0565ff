/*
 * Checks the reader of topic files and short-help files against small files written out byte by
 * byte, so the layout is tested without the program that writes such files. The tests first read a
 * good file; the damage tests cut it short or overwrite single fields at known offsets. Both files
 * must keep their exact sizes, since a moved byte shifts the offsets stored in the index, in the
 * chains and in the tests.
 */
#include "help/help_text.h"

#include <gtest/gtest.h>

#include <string>

#include "help/help_format.h"

namespace jov::help {
namespace {

std::string U16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A topic file of two topics laid out by hand: "Alpha" (also found as
// "ALSO") and "2nd". Offsets: index 0..107, chain of non-letters at 108,
// chain of A at 117, topic Alpha at 137 (lines from 149), topic 2nd at 168.
std::string TinyTopicFile() {
  // 27 index entries of four bytes: entry 0 for names that do not start with a letter, then one
  // per letter. An entry left at 0 means an empty chain, as for "Beta".
  std::string f(108, '\0');
  f.replace(0, 4, U32(108));
  f.replace(4, 4, U32(117));
  // A chain entry is a length byte, the name and the topic's offset; a zero length ends the chain.
  // The literals are split because a hex escape would swallow a following digit or letter A to F.
  f += std::string("\x03" "2nd") + U32(168) + '\0';                                  // 108..116
  f += std::string("\x05" "Alpha") + U32(137) + "\x04" "ALSO" + U32(137) + '\0';  // 117..136
  // Alpha: 2 lines; a run of 5 '-', bold over the line end, a link to "2nd".
  f += U16(2) + "A" + '\0' + U32(0) + U32(168);                                  // 137..148
  // Code 1 starts a run, followed by its count and character; code 2 switches bold. The link marks
  // have the same two values, so the next line writes them as runs of one.
  f += std::string("x\x01\x05-\x02" "b") + '\0';                                 // 149..155
  f += std::string("c\x02\x01\x01\x02" "2nd\x01\x01\x01") + '\0';                 // 156..167
  EXPECT_EQ(f.size(), 168u);
  f += U16(1) + "Second" + '\0' + U32(137) + U32(0) + "z" + '\0';
  return f;
}

std::string Chars(const HelpLine& line) {
  std::string s;
  for (const HelpCell& c : line) s += static_cast<char>(c.ch);
  return s;
}

std::string Bold(const HelpLine& line) {
  std::string s;
  for (const HelpCell& c : line) s += c.bold ? 'B' : '.';
  return s;
}

TEST(HelpTextTest, FindsNamesInTheirChainWithoutRegardToCase) {
  std::string f = TinyTopicFile();
  struct Case {
    std::string name;
    ReadResult result;
    uint32_t offset;
  };
  for (const Case& c : {Case{"Alpha", ReadResult::Ok, 137}, Case{"alpha", ReadResult::Ok, 137},
                        Case{"also", ReadResult::Ok, 137}, Case{"2ND", ReadResult::Ok, 168},
                        Case{"Alph", ReadResult::NotFound, 0}, Case{"Beta", ReadResult::NotFound, 0},
                        Case{"", ReadResult::NotFound, 0}}) {
    uint32_t offset = 0;
    EXPECT_EQ(FindTopicOffset(f, c.name, offset), c.result) << c.name;
    if (c.result == ReadResult::Ok) {
      EXPECT_EQ(offset, c.offset) << c.name;
    }
  }
}

TEST(HelpTextTest, DecodesRunsBoldAndLinks) {
  HelpTopic t;
  ASSERT_EQ(ReadTopic(TinyTopicFile(), 137, 73, t), ReadResult::Ok);
  EXPECT_EQ(t.title, "A");
  EXPECT_EQ(t.previous, 0u);
  EXPECT_EQ(t.next, 168u);
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(Chars(t.lines[0]), "x-----b");
  EXPECT_EQ(Bold(t.lines[0]), "......B");
  // Bold runs on into the next line until the next switch.
  EXPECT_EQ(Chars(t.lines[1]), "c\x02" "2nd\x01");
  EXPECT_EQ(Bold(t.lines[1]), "B.....");
}

// The run of 5 does not fit behind x in 4 columns, so it is dropped whole, and the b after it
// still finds room. The second line is cut after four cells, inside the link.
TEST(HelpTextTest, ARunThatDoesNotFitIsLeftOutAndDecodingStopsAtTheWidth) {
  HelpTopic t;
  ASSERT_EQ(ReadTopic(TinyTopicFile(), 137, 4, t), ReadResult::Ok);
  EXPECT_EQ(Chars(t.lines[0]), "xb");
  EXPECT_EQ(Chars(t.lines[1]), "c\x02" "2n");
}

TEST(HelpTextTest, DamagedTopicFilesAreReadErrorsNeverReadsOutside) {
  std::string good = TinyTopicFile();
  struct Case {
    const char* what;
    std::string file;
    std::string name;
  };
  std::string badIndex = good;
  badIndex.replace(4, 4, U32(5000));
  std::string chainCut = good.substr(0, 128);  // inside the A chain
  std::string badTopic = good;
  // Bytes 123 to 126 hold Alpha's offset, behind the length byte and five letters. The lookup does
  // not check where an offset leads, so it succeeds and ReadTopic finds the damage.
  badTopic.replace(123, 4, U32(70000));
  std::string shortIndex = good.substr(0, 6);
  std::string longName = good;
  longName[117] = '\xFF';  // a name running past the end of the file
  for (const Case& c : {Case{"index offset past the end", badIndex, "Alpha"},
                        Case{"chain cut off", chainCut, "ALSO"},
                        Case{"index cut off", shortIndex, "Alpha"},
                        Case{"name past the end", longName, "Anything"}}) {
    uint32_t offset = 0;
    EXPECT_EQ(FindTopicOffset(c.file, c.name, offset), ReadResult::Damaged) << c.what;
  }
  HelpTopic t;
  uint32_t offset = 0;
  ASSERT_EQ(FindTopicOffset(badTopic, "alpha", offset), ReadResult::Ok);
  EXPECT_EQ(ReadTopic(badTopic, offset, 73, t), ReadResult::Damaged);
  // In turn: inside the line count, after the title, after x, after a run code, after a bold
  // switch, and between a run's count and its character.
  for (size_t cut : {138u, 141u, 150u, 151u, 158u, 160u}) {
    EXPECT_EQ(ReadTopic(good.substr(0, cut), 137, 73, t), ReadResult::Damaged) << "cut at " << cut;
  }
  std::string moreLines = good;
  moreLines.replace(168, 2, U16(9));  // nine lines announced, one there
  EXPECT_EQ(ReadTopic(moreLines, 168, 73, t), ReadResult::Damaged);
}

// A short-help file: contexts 304 and 1001 (sharing one text) and 1002.
std::string TinyShortFile() {
  // 30 index entries, one per hundred contexts: 304 / 100 = 3 and 1001 / 100 = 10. Context 0 ends
  // a chain, so it cannot name a text.
  std::string f(120, '\0');
  f.replace(4 * 3, 4, U32(120));
  f.replace(4 * 10, 4, U32(128));
  f += U16(304) + U32(146) + U16(0);                                     // 120..127
  f += U16(1001) + U32(146) + U16(1002) + U32(158) + U16(0) + U32(0);  // 128..145
  f += U16(2) + "Box" + '\0' + "a\x01\x03*" + '\0' + '\0';               // 146..157
  f += U16(1) + '\0' + std::string("\x01\xFF=") + '\0';                 // 158..164
  return f;
}

TEST(HelpTextTest, ShortHelpLinesArePaddedOrCutTo56) {
  std::string f = TinyShortFile();
  ShortHelpText s;
  ASSERT_EQ(ReadShortHelpText(f, 1001, s), ReadResult::Ok);
  EXPECT_EQ(s.title, "Box");
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0], "a***" + std::string(52, ' '));
  EXPECT_EQ(s.lines[1], std::string(56, ' '));
  ASSERT_EQ(ReadShortHelpText(f, 304, s), ReadResult::Ok);
  EXPECT_EQ(s.title, "Box");
  ASSERT_EQ(ReadShortHelpText(f, 1002, s), ReadResult::Ok);
  EXPECT_EQ(s.title, "");
  // Unlike a run in a topic, this one of 255 is clipped to the width instead of being left out.
  EXPECT_EQ(s.lines.at(0), std::string(56, '='));
}

TEST(HelpTextTest, ShortHelpOfMissingOrDamagedContexts) {
  std::string f = TinyShortFile();
  ShortHelpText s;
  // 0, -4 and 3000 are no valid contexts, 305 and 1003 are absent from a chain that exists, and
  // 1500 and 99 meet an empty index entry.
  for (int context : {0, -4, 3000, 305, 1003, 1500, 99}) {
    EXPECT_EQ(ReadShortHelpText(f, context, s), ReadResult::NotFound) << context;
  }
  std::string badText = f;
  // The entry of context 1002 starts at 134, so its text offset is at 136 to 139.
  badText.replace(136, 4, U32(9999));
  EXPECT_EQ(ReadShortHelpText(badText, 1002, s), ReadResult::Damaged);
  EXPECT_EQ(ReadShortHelpText(f.substr(0, 134), 1002, s), ReadResult::Damaged);  // chain cut
  EXPECT_EQ(ReadShortHelpText(f.substr(0, 163), 1002, s), ReadResult::Damaged);  // run cut
  EXPECT_EQ(ReadShortHelpText(f.substr(0, 40), 1001, s), ReadResult::Damaged);   // index cut
}

}  // namespace
}  // namespace jov::help
