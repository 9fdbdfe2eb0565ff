#pragma once
// Code page 437 and Unicode: one table of the 256 glyphs.

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::platform {

// The glyph of a code: 0 is U+0000 (the display shows it as a blank), 1 to
// 31 and 127 are the glyphs of the control range (☺ ☻ ♥ ... ⌂).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 byte for a Unicode character, or -1 if it has none. The
// control characters U+0000 to U+001F and U+007F map to themselves.
int UnicodeToCp437(char32_t ch);
// Every byte as its glyph (for cells of the screen).
std::string Cp437ToUtf8(std::string_view cp437);
// Text for a stream: the control bytes (line ends, tab, bell, escape) stay
// as they are, every other byte becomes its glyph.
std::string Cp437TextToUtf8(std::string_view cp437);
// Appends one character in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace jov::platform
