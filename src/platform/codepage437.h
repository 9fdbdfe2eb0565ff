#pragma once
// Code page 437 and Unicode: one table of the 256 glyphs.

#include <cstddef>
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
// Whether the byte at `i` of a text for a stream is a control character
// there: a line end (LF, or CR before LF), a tab, or NUL. Every other code
// of the control range is a character of the text (a calculator character
// such as code 26, the arrow) and is shown by its glyph.
bool IsStreamControl(std::string_view cp437, size_t i);
// Text for a stream: the control characters above stay as they are, every
// other byte becomes its glyph; so no byte of the text can reach a terminal
// as a control code (ESC starting a sequence, a lone CR, the bell).
std::string Cp437TextToUtf8(std::string_view cp437);
// Appends one character in UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace jov::platform
