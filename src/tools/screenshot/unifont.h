#pragma once
// GNU Unifont's .hex form: one glyph a line, "CODE:BITS", 16 rows of 8 or
// 16 pixels. Only the glyphs asked for are kept.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace jov::screenshot {

constexpr int kGlyphRows = 16;

struct Glyph {
  int width = 8;                    // 8 or 16 pixels
  std::vector<uint16_t> rows;       // kGlyphRows rows, the leftmost pixel the highest bit of `width`
  bool Lit(int row, int x) const { return (rows[static_cast<size_t>(row)] >> (width - 1 - x)) & 1U; }
};

using Font = std::map<char32_t, Glyph>;

// Reads the glyphs of `wanted` from the .hex file at `path`; false (and
// `error`) when it cannot be read or a line of it is not a glyph.
bool LoadUnifont(const std::string& path, const std::set<char32_t>& wanted, Font& font, std::string& error);

}  // namespace jov::screenshot
