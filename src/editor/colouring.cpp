/*
 * Sets the colour class of a row's cells by running one comment scanner over them from left to
 * right, and finds the indentation a new line can take from the text above.
 */
#include "editor/colouring.h"

#include "translate/comments.h"

namespace jov::editor {

void RecolourLine(const EditorState& state, EditWindow& window, int row, bool refresh, bool keepSelection) {
  if (window.kind != WindowKind::Variable) return;
  CellGrid& grid = window.grid;
  const bool highlight = state.settings.IsOn(SettingId::CommentHighlight);
  // Empty cells are NULs to the scanner: nothing after the text is comment.
  CommentScanner scanner;
  for (int c = 0; c < grid.Columns(); ++c) {
    // The scan stands left of the &&, so the scanner sees each cell even with highlighting off.
    const bool comment = scanner.ScanCommentChar(static_cast<char>(grid.Char(row, c))) != 0 && highlight;
    uint8_t cls = comment ? colour::kEditComment : colour::kEditText;
    if (keepSelection) {
      const uint8_t now = grid.Class(row, c);
      if (now == colour::kEditSelect || now == colour::kSelectedMarked) {
        cls = comment ? colour::kSelectedMarked : colour::kEditSelect;
      }
    }
    grid.SetClass(row, c, cls);
  }
  if (refresh) grid.Kit().Flush();
}

int AutoIndentColumn(const EditorState& state, const EditWindow& window, int row) {
  if (!state.settings.IsOn(SettingId::AutoIndent) || row < 0) return 0;
  const CellGrid& grid = window.grid;
  for (int r = row; r >= 0; --r) {
    // A row counts as empty by its first cell alone. With row 5 empty and row 4 holding "  X", the
    // result for row 5 is 2.
    if (grid.Char(r, 0) == 0) continue;
    int blanks = 0;
    while (blanks < grid.Columns() && grid.Char(r, blanks) == ' ') ++blanks;
    return blanks;
  }
  return 0;
}

}  // namespace jov::editor
