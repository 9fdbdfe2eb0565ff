#pragma once
// A terminal screen as cells: what a screenshot is drawn from.

#include <vector>

namespace jov::screenshot {

struct ScreenCell {
  char32_t glyph = U' ';
  int foreground = -1;  // a colour index, -1 the terminal's default
  int background = -1;
};

struct ScreenCells {
  int rows = 0;
  int columns = 0;
  std::vector<ScreenCell> cells;  // row by row
  const ScreenCell& At(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
};

}  // namespace jov::screenshot
