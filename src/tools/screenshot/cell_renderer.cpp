/*
 * Paints a grid of screen cells into an RGB buffer, cell by cell and pixel by pixel. GlyphsOf
 * comes first: it names the characters to load the font with, and RenderCells then looks each
 * cell's character up in that font. Default colours are resolved before the palette is asked, so a
 * negative index never reaches it.
 */
#include "tools/screenshot/cell_renderer.h"

#include "tools/screenshot/pc_palette.h"

namespace jov::screenshot {

namespace {

constexpr int kDefaultForeground = 7;  // light grey
constexpr int kDefaultBackground = 0;  // black

// Null when the font has neither the character nor the replacement; the cell is then painted as
// bare background.
const Glyph* GlyphFor(const Font& font, char32_t c) {
  auto found = font.find(c);
  if (found == font.end()) found = font.find(kMissingGlyph);
  return found == font.end() ? nullptr : &found->second;
}

// A wide glyph is squeezed into the cell: a pixel is lit when either of its pair is.
bool Lit(const Glyph& glyph, int row, int x) {
  if (glyph.width == kCellWidth) return glyph.Lit(row, x);
  // Column 3 of the cell covers glyph pixels 6 and 7, so 16 pixels fill the 8 columns.
  return glyph.Lit(row, 2 * x) || glyph.Lit(row, 2 * x + 1);
}

void Put(Picture& picture, int x, int y, Rgb colour) {
  // In a picture 640 pixels wide, x 8 and y 16 start at byte (16 * 640 + 8) * 3 = 30744.
  uint8_t* pixel = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
  pixel[0] = colour.red;
  pixel[1] = colour.green;
  pixel[2] = colour.blue;
}

}  // namespace

std::set<char32_t> GlyphsOf(const ScreenCells& screen) {
  // Asked for even when no cell holds it, because GlyphFor falls back to it.
  std::set<char32_t> glyphs{kMissingGlyph};
  for (const ScreenCell& cell : screen.cells) glyphs.insert(cell.glyph);
  return glyphs;
}

bool RenderCells(const ScreenCells& screen, const Font& font, Picture& picture, std::string& error) {
  picture.width = screen.columns * kCellWidth;
  picture.height = screen.rows * kCellHeight;
  picture.rgb.assign(static_cast<size_t>(picture.width * picture.height * 3), 0);
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      const ScreenCell& cell = screen.At(row, column);
      Rgb ink{};
      Rgb paper{};
      const int fg = cell.foreground < 0 ? kDefaultForeground : cell.foreground;
      const int bg = cell.background < 0 ? kDefaultBackground : cell.background;
      if (!PcColour(fg, ink) || !PcColour(bg, paper)) {
        error = "the cell at row " + std::to_string(row) + ", column " + std::to_string(column) +
                " has a colour that is not one of the 16 PC colours";
        // The picture keeps its new size and the cells painted so far, so it is not to be used
        // after false.
        return false;
      }
      const Glyph* glyph = GlyphFor(font, cell.glyph);
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const bool lit = glyph != nullptr && Lit(*glyph, y, x);
          Put(picture, column * kCellWidth + x, row * kCellHeight + y, lit ? ink : paper);
        }
      }
    }
  }
  return true;
}

}  // namespace jov::screenshot
