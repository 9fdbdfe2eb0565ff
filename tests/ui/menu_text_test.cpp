/*
 * Checks the parsing of menu texts and then the real menu table by the same functions.
 * ParseHotText splits a marked source into the shown text and its hot letter, MarkDuplicates
 * compares the letters of one list, and NextWithLetter searches that list.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/menu_table.h"
#include "ui/menu_text.h"

namespace jov::ui {
namespace {

// A tilde marks the character after it, two stand for one real tilde, and a last one is plain
// text. "~~~x" is thus a tilde and a marked x at index 1. Without a mark the first character is
// hot. A lone "-" is a separator: no text, index -1, letter 0.
TEST(MenuTextTest, HotLetters) {
  struct Case {
    const char* source;
    const char* text;
    int index;
    char letter;
  };
  for (const Case& c : {Case{"File", "File", 0, 'F'}, Case{"Vie~w", "View", 3, 'W'},
                        Case{"Save ~As...       F8", "Save As...       F8", 5, 'A'},
                        Case{"a~~b", "a~b", 0, 'A'}, Case{"~~~x", "~x", 1, 'X'}, Case{"ab~", "ab~", 0, 'A'},
                        Case{"-", "", -1, 0}, Case{"--", "--", 0, '-'}, Case{"", "", -1, 0}}) {
    SCOPED_TRACE(c.source);
    const HotText h = ParseHotText(c.source);
    EXPECT_EQ(h.text, c.text);
    EXPECT_EQ(h.hotIndex, c.index);
    EXPECT_EQ(h.hotLetter, c.letter);
  }
}

TEST(MenuTextTest, TextsAreCutAt79Characters) {
  EXPECT_EQ(ParseHotText(std::string(100, 'x')).text.size(), 79u);
}

// A single blank belongs to the name; the wide gap starts the shortcut.
TEST(MenuTextTest, CommandNamesDropMarksShortcutsAndDots) {
  EXPECT_EQ(CommandName("Save ~As...       F8"), "Save As");
  EXPECT_EQ(CommandName("Kermit Shell"), "Kermit Shell");
  EXPECT_EQ(CommandName("N~ame/Move Variable..."), "Name/Move Variable");
}

// The search starts after the given entry and comes back to it last, so 'O' from 3 finds 3 itself.
TEST(MenuTextTest, DuplicatesAndTheNextEntryWithALetterWrap) {
  std::vector<HotText> e{ParseHotText("Save"), ParseHotText("-"), ParseHotText("Send"), ParseHotText("Open")};
  MarkDuplicates(e);
  EXPECT_TRUE(e[0].duplicate);
  EXPECT_TRUE(e[2].duplicate);
  EXPECT_FALSE(e[3].duplicate);
  EXPECT_EQ(NextWithLetter(e, 0, 'S'), 2);
  EXPECT_EQ(NextWithLetter(e, 2, 'S'), 0);
  EXPECT_EQ(NextWithLetter(e, 3, 'O'), 3);
  EXPECT_EQ(NextWithLetter(e, 0, '-'), -1);
}

// A slip in the table would make a letter only move the selection.
TEST(MenuTableTest, EveryMenuHasDistinctHotLettersAndEachCommandOnce) {
  // Kept across all menus, unlike the letters, which need to differ only within one pull-down.
  std::set<Command> commands;
  std::vector<HotText> titles;
  for (const Menu& m : MenuTable()) {
    titles.push_back(ParseHotText(m.title));
    std::vector<HotText> items;
    for (const MenuItem& i : m.items) {
      if (i.text.empty()) break;
      items.push_back(ParseHotText(i.text));
      if (i.command != Command::kCount) {
        EXPECT_TRUE(commands.insert(i.command).second) << i.text;
      }
    }
    MarkDuplicates(items);
    for (const HotText& h : items) EXPECT_FALSE(h.duplicate) << m.title << ": " << h.text;
  }
  MarkDuplicates(titles);
  for (const HotText& h : titles) EXPECT_FALSE(h.duplicate) << h.text;
  // With the insert check above, equal size means that no command is left out of the table.
  EXPECT_EQ(commands.size(), static_cast<size_t>(kCommandCount));
}

}  // namespace
}  // namespace jov::ui
