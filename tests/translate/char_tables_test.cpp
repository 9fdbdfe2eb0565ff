/*
 * Checks the tables that tie PC glyphs, calculator codes and two-character digraphs together, and
 * the lookups built on them. AllDigraphs gathers the digraphs of the control and Greek tables, and
 * the tests walk over that map, so a new table entry is covered without changing them. The rules
 * checked here are what lets an escape be read without ambiguity: two characters, no leading
 * digit, and one code per digraph in both directions.
 */
#include "translate/char_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace jov {
namespace {

// Every digraph of the two tables, with the code it stands for.
std::map<std::string, int> AllDigraphs() {
  std::map<std::string, int> digraphs;
  for (const ControlGlyph& entry : kControlGlyphs) {
    // emplace keeps the first entry when a digraph occurs again, so a duplicate makes the map
    // smaller than the number of table entries with a digraph.
    if (!entry.digraph.empty()) digraphs.emplace(entry.digraph, entry.calcCode);
  }
  for (const GreekGlyph& entry : kGreekGlyphs) {
    if (!entry.digraph.empty()) digraphs.emplace(entry.digraph, entry.calcCode);
  }
  return digraphs;
}

TEST(CharTables, DigraphsAreTwoCharactersUniqueAndNeverStartWithADigit) {
  // Counted from the tables themselves and not from the map, which would already have swallowed a
  // duplicate.
  size_t count = 0;
  for (const ControlGlyph& entry : kControlGlyphs) count += entry.digraph.empty() ? 0 : 1;
  for (const GreekGlyph& entry : kGreekGlyphs) count += entry.digraph.empty() ? 0 : 1;
  std::map<std::string, int> digraphs = AllDigraphs();
  EXPECT_EQ(digraphs.size(), count) << "a digraph occurs twice";
  for (const auto& [digraph, code] : digraphs) {
    ASSERT_EQ(digraph.size(), 2u) << digraph;
    // A digit after the backslash starts a decimal escape.
    EXPECT_FALSE(digraph[0] >= '0' && digraph[0] <= '9') << digraph;
    EXPECT_NE(digraph[1], '\\') << digraph;
    EXPECT_NE(code, 0) << digraph;
  }
}

TEST(CharTables, EveryDigraphFindsItsCodeAndBack) {
  for (const auto& [digraph, code] : AllDigraphs()) {
    EXPECT_EQ(CalcCodeOfDigraph(digraph[0], digraph[1]), code) << digraph;
    // The way back also fails if two digraphs share a code, because the lookup can return just one
    // of them.
    EXPECT_EQ(DigraphOfCalcCode(static_cast<uint8_t>(code)), digraph) << digraph;
  }
}

TEST(CharTables, DigraphLookupIsCaseSensitiveAndKnowsTheTable) {
  EXPECT_EQ(CalcCodeOfDigraph('G', 'a'), 140);
  // -1 means no such digraph; 0 would be a valid code value.
  EXPECT_EQ(CalcCodeOfDigraph('g', 'a'), -1);
  EXPECT_EQ(CalcCodeOfDigraph('G', 'W'), 157);  // Omega, not omega
  EXPECT_EQ(CalcCodeOfDigraph('G', 'w'), 154);
  EXPECT_EQ(CalcCodeOfDigraph('p', 'i'), 135);
  EXPECT_EQ(CalcCodeOfDigraph('P', 'I'), 156);
  EXPECT_EQ(CalcCodeOfDigraph('<', '>'), -1);  // typed only, no escape

  DigraphEntry angle = FindDigraph('<', ')');
  EXPECT_EQ(angle.table, DigraphEntry::kControl);
  // The index counts within the entry's own table. For the Greek table it is the PC character less
  // kGreekFirstPc, so infinity, PC 236, is found that far from the table's start.
  EXPECT_EQ(angle.index, 6);
  DigraphEntry infinity = FindDigraph('o', 'o');
  EXPECT_EQ(infinity.table, DigraphEntry::kGreek);
  EXPECT_EQ(infinity.index, 236 - kGreekFirstPc);
  EXPECT_EQ(FindDigraph('x', 'y').table, DigraphEntry::kNone);
}

TEST(CharTables, CodesWithoutDigraphHaveNone) {
  // Codes with a table entry but no digraph belong here too: the newline, 10, is written by its
  // number.
  for (int code : {0, 10, 65, 167, 182, 199, 254, 160}) {
    EXPECT_TRUE(DigraphOfCalcCode(static_cast<uint8_t>(code)).empty()) << code;
  }
}

TEST(CharTables, TypedDigraphsGiveCharactersThatHaveCalculatorCodes) {
  // Each typed digraph gives a PC character of a table entry whose escape
  // is a digraph, so typing and reading agree.
  const std::map<int, int> pcToCalc = {{13, 139}, {26, 141}, {174, 171}, {175, 187},
                                       {243, 137}, {242, 138}, {6, 128}};
  for (const TypedDigraph& typed : kTypedDigraphs) {
    ASSERT_EQ(typed.typed.size(), 2u);
    auto it = pcToCalc.find(typed.pcChar);
    // Must stop the test, since the next line dereferences the iterator.
    ASSERT_NE(it, pcToCalc.end()) << typed.typed;
    EXPECT_FALSE(DigraphOfCalcCode(static_cast<uint8_t>(it->second)).empty()) << typed.typed;
  }
}

TEST(CharTables, GlyphsOfCalculatorCharacters) {
  struct Case {
    int code;
    // A string and not one character, because x-bar, 129, needs two code points: x and the
    // combining macron. Empty means that there is no glyph, as for 10.
    std::u32string glyph;
  };
  const Case cases[] = {
      {'A', U"A"},       {128, U"\u2220"}, {129, U"x\u0304"}, {131, U"\u221A"},
      {139, U"\u2260"},  {141, U"\u2192"}, {159, U"\u221E"},  {171, U"\u00AB"},
      {187, U"\u00BB"},  {215, U"\u00D7"}, {255, U"\u00FF"},  {10, U""},
      {0, U""},          {127, U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u32string(CalcCharGlyph(static_cast<uint8_t>(c.code))), c.glyph) << c.code;
  }
}

}  // namespace
}  // namespace jov
