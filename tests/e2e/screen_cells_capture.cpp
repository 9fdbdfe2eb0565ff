/*
 * Copies a session's emulated screen, glyph and both colours of each position, into the form the
 * screenshot renderer takes.
 */
#include "e2e/screen_cells_capture.h"

namespace jov::e2e {

screenshot::ScreenCells CaptureCells(const TerminalSession& session) {
  screenshot::ScreenCells screen{session.Rows(), session.Columns(), {}};
  // Row by row from the top left, so a cell's index is row * columns + column.
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      const CellPosition at{row, column};
      screen.cells.push_back({session.Character(at), session.Foreground(at), session.Background(at)});
    }
  }
  return screen;
}

}  // namespace jov::e2e
