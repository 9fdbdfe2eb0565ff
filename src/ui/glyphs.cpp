/*
 * Gives a calculator glyph only for PC codes that the two tables reserve for one and that
 * PcCharToCalc maps to a nonzero code.
 */
#include "ui/glyphs.h"

#include "translate/calc_chars.h"
#include "translate/char_tables.h"

namespace jov::ui {

std::u32string_view CalculatorSymbolGlyph(uint8_t pc) {
  bool reserved = pc >= kUpperFirstPc + kUpperDirectOnlyFrom && pc < kUpperFirstPc + kUpperCount;
  if (pc >= 3 && pc < kControlGlyphCount) reserved = kControlGlyphs[pc].name != nullptr;
  if (!reserved) return {};
  const uint8_t calc = PcCharToCalc(pc);
  return calc == 0 ? std::u32string_view() : CalcCharGlyph(calc);
}

}  // namespace jov::ui
