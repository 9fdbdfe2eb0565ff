/*
 * Places the cursor directly within a row, but commits the old row and enters the new one when the
 * row changes.
 */
#include "editor/cursor_move.h"

#include "editor/current_line.h"
#include "editor/view.h"

namespace jov::editor {

void MoveCursorTo(EditorState& state, EditWindow& window, int row, int column) {
  const int from = GetView(window).cursorRow;
  if (row == from) return SetCursorClamped(window, row, column);
  const int added = CommitIfDirty(state, window, from, false);
  // If breaking row 4 adds 2 rows, target 7 becomes 9; target 3 stays.
  if (added > 0 && row > from) row += added;
  SetCursorClamped(window, row, column);
  EnterLine(state, window, GetView(window).cursorRow);
}

}  // namespace jov::editor
