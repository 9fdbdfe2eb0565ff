/*
 * Reads a .hex font line by line, checks every line it reaches in full and stores the glyphs whose
 * code is wanted. A malformed line ends the load even if nobody asked for its character. A wanted
 * character without a line is no error here: the renderer has a fallback for it.
 */
#include "tools/screenshot/unifont.h"

#include <charconv>
#include <cstddef>
#include <fstream>
#include <string_view>

namespace jov::screenshot {

namespace {

bool ParseBits(std::string_view hex, Glyph& glyph) {
  const size_t digitsPerRow = hex.size() / kGlyphRows;
  if (hex.size() != 32 && hex.size() != 64) return false;
  // 32 digits give 2 a row and a width of 8; 64 give 4 a row and a width of 16.
  glyph.width = static_cast<int>(digitsPerRow * 4);
  glyph.rows.clear();
  for (size_t row = 0; row < kGlyphRows; ++row) {
    const std::string_view digits = hex.substr(row * digitsPerRow, digitsPerRow);
    uint16_t bits = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    // from_chars stops at the first character that is no hex digit, so without the test of `end`
    // the digits "1G" would pass as 1.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    glyph.rows.push_back(bits);
  }
  return true;
}

}  // namespace

bool LoadUnifont(const std::string& path, const std::set<char32_t>& wanted, Font& font, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the font " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t colon = line.find(':');
    uint32_t code = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + (colon == std::string::npos ? 0 : colon), code, 16);
    Glyph glyph;
    if (colon == std::string::npos || ec != std::errc() || end != line.data() + colon ||
        !ParseBits(std::string_view(line).substr(colon + 1), glyph)) {
      error = path + ":" + std::to_string(number) + ": not a glyph";
      return false;
    }
    // When a code occurs twice, the later line wins.
    if (wanted.contains(code)) font[code] = std::move(glyph);
  }
  return true;
}

}  // namespace jov::screenshot
