#pragma once
// Code page 437 and Unicode: one table of the 256 glyphs.

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::platform {

char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 byte for a Unicode character, or -1 if it has none.
int UnicodeToCp437(char32_t ch);
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace jov::platform
