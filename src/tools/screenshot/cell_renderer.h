#pragma once
// Draws a screen's cells as the PC's text screen showed them: each cell 8
// by 16 pixels, its glyph in its foreground colour on its background.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/screenshot/screen_cells.h"
#include "tools/screenshot/unifont.h"

namespace jov::screenshot {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = kGlyphRows;
constexpr char32_t kMissingGlyph = U'\uFFFD';  // drawn for a character the font lacks

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
};

// The characters a font must hold to draw `screen`.
std::set<char32_t> GlyphsOf(const ScreenCells& screen);

// False (and `error`) when a cell has a colour outside the 16.
bool RenderCells(const ScreenCells& screen, const Font& font, Picture& picture, std::string& error);

}  // namespace jov::screenshot
