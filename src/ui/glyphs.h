#pragma once
// With /F the screen shows the calculator's own symbols for the PC codes
// that stand for them (the named control glyphs and PC 177 to 223).

#include <cstdint>
#include <string_view>

namespace jov::ui {

// The calculator symbol drawn for a PC code under /F, or empty where the
// code page's own glyph stays.
std::u32string_view CalculatorSymbolGlyph(uint8_t pc);

}  // namespace jov::ui
