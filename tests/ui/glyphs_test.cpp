#include "ui/glyphs.h"

#include <gtest/gtest.h>

#include "translate/char_tables.h"

namespace jov::ui {
namespace {

TEST(CalculatorSymbolGlyphTest, OnlyTheCodesThatStandForCalculatorSymbols) {
  // Named control glyphs and PC 177 to 223 show the calculator's symbol.
  EXPECT_EQ(CalculatorSymbolGlyph(6), CalcCharGlyph(128));    // angle
  EXPECT_EQ(CalculatorSymbolGlyph(11), CalcCharGlyph(132));   // integral
  EXPECT_EQ(CalculatorSymbolGlyph(178), CalcCharGlyph(167));  // PC 178 is calculator 167
  EXPECT_FALSE(CalculatorSymbolGlyph(6).empty());
  // The rest keep the code page's glyph: ASCII, the Greek letters (always
  // direct), unnamed control glyphs, box drawings with no calculator
  // character, and the program brackets (shown as PC 174 and 175).
  for (int pc : {65, 32, 224, 3, 24, 196, 174, 175, 176}) {
    EXPECT_TRUE(CalculatorSymbolGlyph(static_cast<uint8_t>(pc)).empty()) << pc;
  }
}

}  // namespace
}  // namespace jov::ui
