// Text pasted into the terminal: the block it becomes, and what lands in
// the edit window.

#include "editor/terminal_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace jov::editor {
namespace {

using Text = std::vector<std::string>;

// The lines of a packed block.
Text LinesOf(const std::string& packed) {
  Text lines;
  if (packed.empty()) return lines;
  EXPECT_EQ(packed.back(), '\x01');
  std::string line;
  // The closing \x01 is not text, so the loop stops before it. A NUL ends a line, so two in a row
  // give an empty one.
  for (size_t i = 0; i + 1 < packed.size(); ++i) {
    if (packed[i] == '\0') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(packed[i]);
    }
  }
  EXPECT_TRUE(line.empty()) << "a line without its end";
  return lines;
}

struct PackCase {
  const char* what;
  std::u32string text;
  // Column where the first line begins; it shifts the tab stops of that line and not of the later
  // ones.
  int startColumn;
  // When set, the integral sign becomes the byte \x0b; otherwise it becomes the escape \.S.
  bool directChars;
  Text lines;
  // Characters left out, be they control bytes or ones without a counterpart; tabs and line breaks
  // do not count.
  int dropped;
};

// Tab widths follow from the column reached: after ab six blanks lead to 8, after 12345678 eight
// lead to 16, and from a cursor at 5 three lead to 8. In the Esc case the four dropped are \x1b,
// \x07, \x7f and \x85, while the [A after the Esc stays as text.
const PackCase kPackCases[] = {
    {"nothing", U"", 0, false, {}, 0},
    {"one line", U"1 2 +", 0, false, {"1 2 +"}, 0},
    {"every kind of line break", U"a\r\nb\rc\nd", 0, false, {"a", "b", "c", "d"}, 0},
    {"a break at the end leaves an empty line", U"a\n", 0, false, {"a", ""}, 0},
    {"CR LF is one break, LF CR two", U"a\n\rb", 0, false, {"a", "", "b"}, 0},
    {"tabs to the next stop of 8", U"\tx\nab\tc\n12345678\td", 0, false,
     {"        x", "ab      c", "12345678        d"}, 0},
    {"the first line's tabs count from the cursor", U"\tx\n\ty", 5, false, {"   x", "        y"}, 0},
    {"Esc and other control bytes are left out", U"a\x1b[Ab\x07\x7f\x85", 0, false, {"a[Ab"}, 4},
    {"code page 437 characters as they are", U"\u00e9\u2192\u03b1\u2593", 0, false, {"\x82\x1a\xe0\xb2"}, 0},
    {"the smileys have no place in a line", U"\u263a\u263b", 0, false, {}, 2},
    {"calculator characters the code page lacks", U"\u222b \u2260 \u00c0", 0, false, {"\\.S \\=/ \\192"}, 0},
    {"and with the calculator's symbols shown", U"\u222b\u2260", 0, true, {"\x0b\x0d"}, 0},
    {"x-bar is x with a combining macron", U"x\u0304x", 0, false, {"\\x-x"}, 0},
    {"characters nobody has", U"a\U0001F600b\u4e2dc\uFFFD", 0, false, {"abc"}, 3},
};

TEST(PackPastedTextTest, LinesTabsAndCharacters) {
  for (const PackCase& c : kPackCases) {
    const PastedBlock block = PackPastedText(c.text, c.startColumn, 8, CharOptions{c.directChars, false});
    EXPECT_EQ(LinesOf(block.packed), c.lines) << c.what;
    EXPECT_EQ(block.dropped, c.dropped) << c.what;
  }
}

// A single character changes the noun, the verb and the ending, so both forms are checked.
TEST(PackPastedTextTest, DroppedCountInTheMessage) {
  EXPECT_EQ(DroppedCharactersMessage(1), "1 pasted character is no Vexon character: left out");
  EXPECT_EQ(DroppedCharactersMessage(12), "12 pasted characters are no Vexon characters: left out");
}

class TerminalPasteTest : public WindowFixture {
 protected:
  TerminalPasteTest() {
    // Comment alignment and tab stops are fixed here, since the blanks expected from a pasted tab
    // depend on the stops.
    settings_.SetValue(SettingId::CommentAlign, 0);
    settings_.SetValue(SettingId::TabStops, 8);
    EXPECT_EQ(windows_.SetUp(), kOk);
    kit_.ShowWindow(ui_.screen.StatusWindow(), true);  // above the frame, as at start-up
  }
  std::pair<int, int> Cursor() {
    const ViewState v = GetView(windows_.Active().edit);
    return {v.cursorRow, v.cursorColumn};
  }
  std::string StatusRow() { return Row(24); }
};

TEST_F(TerminalPasteTest, PastedTextLandsAsLinesAndNothingInItActs) {
  // A long line, a tab, an Esc with key sequences after it (Shift+F6 would
  // split the window, F10 open the menu, Esc and Enter are bytes here).
  const std::u32string longLine(100, U'A');
  device_.Keys("<>");
  // The cursor goes between < and >, so that the test sees both sides of the paste: < stays before
  // its first line and > ends up behind its last.
  device_.Key(keys::kLeft);
  device_.Paste(U"1\t2\r\n" + longLine + U"\n\x1b[1;2Q\x1b[21~\x1b\rX");
  RunUntilIdle();
  ManagedWindow& w = windows_.Active();
  EXPECT_EQ(windows_.WindowCount(), 1u);
  // The tab starts at column 2, after <1, and needs six blanks to reach column 8.
  EXPECT_EQ(LineOf(w, 0), "<1      2");
  EXPECT_EQ(LineOf(w, 1), std::string(77, 'A') + "\\");  // broken as a typed line is
  // The backslash takes the last of the 78 columns, so 77 As stay and 100 - 77 = 23 go on to the
  // next row.
  EXPECT_EQ(LineOf(w, 2), std::string(23, 'A'));
  EXPECT_EQ(LineOf(w, 3), "[1;2Q[21~");
  EXPECT_EQ(LineOf(w, 4), "X>");  // the CR after the Esc broke the line
  EXPECT_EQ(Cursor(), (std::pair<int, int>{4, 1}));
  // Three Esc bytes were dropped, yet the tone sounds once for the whole paste.
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_NE(StatusRow().find("3 pasted characters are no Vexon characters: left out"), std::string::npos)
      << StatusRow();
}

TEST_F(TerminalPasteTest, APasteWithNothingLeftOutIsSilent) {
  device_.Paste(U"\u00e9t\u00e9");
  RunUntilIdle();
  // \x82 is the accented e in code page 437, so the characters change their codes but none is
  // dropped.
  EXPECT_EQ(LineOf(windows_.Active(), 0), "\x82t\x82");
  EXPECT_EQ(ErrorTones(), 0);
  EXPECT_EQ(StatusRow().find("pasted"), std::string::npos);
}

TEST_F(TerminalPasteTest, APasteTooLongIsRefusedWithTheToneAndAMessage) {
  // The word typed first shows that the refused paste leaves the existing text alone.
  device_.Keys("kept").PasteTooLong();
  RunUntilIdle();
  EXPECT_EQ(LineOf(windows_.Active(), 0), "kept");
  EXPECT_EQ(windows_.Active().edit.lineCount, 1);
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_NE(StatusRow().find(kPasteTooLongMessage), std::string::npos) << StatusRow();
}

TEST_F(TerminalPasteTest, APasteIntoTheHelpWindowIsRefused) {
  ASSERT_NE(windows_.OpenHelpWindow("Topic", 12), nullptr);
  // The Esc would count as a left-out character in an edit window; here the refusal must come
  // without that message.
  device_.Paste(U"text\x1b");
  RunUntilIdle();
  EXPECT_EQ(windows_.Active().edit.kind, WindowKind::Help);
  EXPECT_EQ(LineOf(windows_.Active(), 0).find("text"), std::string::npos);
  EXPECT_EQ(ErrorTones(), 1);  // one refusal, however much of it was no text
  EXPECT_EQ(StatusRow().find("pasted"), std::string::npos);
}

}  // namespace
}  // namespace jov::editor
