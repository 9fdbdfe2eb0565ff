/*
 * Scrolls a window and, if that pushes the active window's cursor off its row, commits the old row
 * and enters the new one.
 */
#include "editor/wheel_scroll.h"

#include "editor/current_line.h"
#include "editor/view.h"

namespace jov::editor {

void ScrollByWheel(WindowManager& windows, ManagedWindow& w, int rows) {
  EditWindow& window = w.edit;
  const ViewState before = GetView(window);
  ScrollBy(window, rows, true);
  const ViewState after = GetView(window);
  if (&w != &windows.Active() || after.cursorRow == before.cursorRow) return;
  EditorState& state = windows.State();
  int row = after.cursorRow;
  const int added = CommitIfDirty(state, window, before.cursorRow, false);
  // Rows added above the cursor shift its text: going from row 3 to 6 with 1 added gives 7.
  if (added > 0 && row > before.cursorRow) row += added;
  // Breaking a long line may have moved the view back to it.
  SetViewClamped(window, after.top, after.left);
  SetCursorClamped(window, row, after.cursorColumn);
  EnterLine(state, window, GetView(window).cursorRow);
}

}  // namespace jov::editor
