/*
 * Undoes edits of the cursor's row and moves text between the grid and state.clipboard. Cutting is
 * a copy followed by DeleteRange over the same bounds, so a failed copy leaves the text in place.
 * UndoLine relies on the lineAtEntry that EnterLine saved and swaps it with undoSwap under
 * undoFlag, which EnterLine and MarkLineChanged reset.
 */
#include "editor/clipboard.h"

#include <string>

#include "editor/colouring.h"
#include "editor/insert_text.h"
#include "editor/line_edit.h"
#include "editor/terminal_clipboard.h"
#include "editor/view.h"
#include "translate/comments.h"

namespace jov::editor {

void UndoLine(EditorState& state, EditWindow& window) {
  if (window.kind == WindowKind::Help) return state.tones.SignalTone(ui::kErrorTone);
  const int row = GetView(window).cursorRow;
  TrimLine(window, row);
  LineToBuffer(state, window, row);
  std::string text;
  if (state.undoFlag) {
    // Undo right after Undo: the changes come back.
    text = state.undoSwap;
    // Dirty again, so that CommitIfDirty stores the returned changes when the cursor leaves the
    // row.
    state.lineDirty = true;
    state.undoFlag = false;
    window.modified = true;
  } else {
    // The edited text is saved before the entry text replaces it, so that a second call can bring
    // it back.
    state.undoSwap = state.lineBuffer;
    text = window.lineAtEntry;
    state.lineDirty = false;
    state.undoFlag = true;
  }
  window.grid.WriteRest(row, 0, text);
  state.lineBuffer = text;
  RecolourLine(state, window, row, true, false);
  SetCursorClamped(window, row, static_cast<int>(text.size()));
}

int CopySelection(EditorState& state) {
  state.clipboard = PackedText{};
  const Selection& s = state.selection;
  if (!s.Active()) return 0;
  const CellGrid& grid = s.window->grid;
  PackedText taken;
  for (int row = s.startRow; row <= s.endRow; ++row) {
    // endRow may lie one past the last grid row, as when CutLine takes the last row; such a row
    // counts as empty.
    std::string line = row < grid.Rows() ? std::string(grid.Line(row).View()) : std::string();
    if (row == s.endRow) {
      // Cuts or pads the last row to endColumn: with 5, "abcdefg" gives "abcde" and "abc" gains
      // two blanks.
      line.resize(static_cast<size_t>(s.endColumn), ' ');
    } else {
      CollapseCommentPadding(line, s.startColumn, false, state.settings.CommentAlign());
    }
    const size_t from = row == s.startRow ? static_cast<size_t>(s.startColumn) : 0;
    const std::string_view piece = from < line.size() ? std::string_view(line).substr(from) : std::string_view();
    if (taken.AppendLine(piece) != kOk) return msg::kInsufficientMemory;
  }
  // Assigned after the loop, so running out of memory leaves an empty clipboard, not half a copy.
  state.clipboard = std::move(taken);
  (void)HandToTerminalClipboard(grid.Kit(), state.clipboard);  // a terminal without one still has ours
  return 1;
}

int CutSelection(EditorState& state) {
  if (!state.selection.Active()) return 0;
  const Selection s = state.selection;
  const int copied = CopySelection(state);
  if (copied == 1) DeleteRange(state, *s.window, s.startRow, s.startColumn, s.endRow, s.endColumn);
  return copied;
}

int CutLine(EditorState& state, EditWindow& window) {
  SelectionClear(state);
  const int row = GetView(window).cursorRow;
  Selection& s = state.selection;
  // The whole row, not shown.
  s.window = &window;
  s.anchorRow = s.startRow = static_cast<int16_t>(row);
  // Ending at column 0 of the next row makes CopySelection append the whole row and then an empty
  // piece.
  s.endRow = static_cast<int16_t>(row + 1);
  s.anchorColumn = s.startColumn = s.endColumn = 0;
  const int copied = CopySelection(state);
  s = Selection{};
  if (copied < 0) return copied;
  DeleteRange(state, window, row, 0, row + 1, 0);
  return 0;
}

void DeleteSelection(EditorState& state) {
  if (!state.selection.Active()) return;
  const Selection s = state.selection;
  DeleteRange(state, *s.window, s.startRow, s.startColumn, s.endRow, s.endColumn);
}

void PasteClipboard(EditorState& state, EditWindow& window) {
  DeleteSelection(state);
  if (state.clipboard.HasText()) InsertText(state, window, state.clipboard.Bytes(), false);
}

}  // namespace jov::editor
