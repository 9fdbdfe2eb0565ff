#pragma once
// The view of an edit window over its grid: the top row and left column on
// screen, and the cursor, both kept by the kit window. Rows may reach the
// row just after the last line; the view never starts further down than
// needed to show that row at the bottom.

#include <cstdint>

#include "editor/edit_window.h"

namespace jov::editor {

struct ViewState {
  int16_t top = 0;
  int16_t left = 0;
  int16_t height = 1;
  int16_t width = 1;
  int16_t cursorRow = 0;
  int16_t cursorColumn = 0;
};

ViewState GetView(const EditWindow& window);

void SetCursorClamped(EditWindow& window, int row, int column);
void SetViewClamped(EditWindow& window, int top, int left);
// Moves the view so that the cursor is inside it.
void ScrollToCursor(EditWindow& window);
// Moves the view by `rows` (clamped). The cursor moves as far (PgUp,
// PgDn) or, with `keepCursor`, stays where it is unless it would leave
// the view, and then goes to the nearest row of the view.
void ScrollBy(EditWindow& window, int rows, bool keepCursor);

}  // namespace jov::editor
