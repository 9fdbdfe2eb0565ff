/*
 * Edits rows directly in the window's cell grid and then brings the line count, the cursor and the
 * current line into step with it. An empty cell ends a row's text, and an empty first cell marks
 * an empty row, which is why rows are trimmed before they are measured or joined. DeleteRange and
 * JoinLines finish in the same order: recount, place the cursor, enter the line, mark it changed.
 */
#include "editor/line_edit.h"

#include <algorithm>
#include <string>

#include "editor/text_buffer.h"
#include "editor/view.h"

namespace jov::editor {

void TrimLine(EditWindow& window, int row) {
  CellGrid& grid = window.grid;
  int end = grid.Columns();
  while (end > 0 && (grid.Char(row, end - 1) == 0 || grid.Char(row, end - 1) == ' ')) --end;
  for (int c = 0; c < end; ++c) {
    if (grid.Char(row, c) == 0) grid.SetChar(row, c, ' ');
  }
  for (int c = end; c < grid.Columns(); ++c) {
    if (grid.Char(row, c) != 0) grid.SetChar(row, c, 0);
  }
}

void LineToBuffer(EditorState& state, const EditWindow& window, int row) {
  state.lineBuffer.assign(window.grid.Line(row).View());
}

void RecountLines(EditWindow& window) {
  // Empty lines between others still count, as the search runs up from the bottom and stops at the
  // first row with text.
  int row = window.grid.Rows();
  while (row > 0 && window.grid.Char(row - 1, 0) == 0) --row;
  window.lineCount = static_cast<int16_t>(row);
}

int InsertBlankLines(EditorState& state, EditWindow& window, int row, int count) {
  window.modified = true;
  // At or past the last line there is nothing to push down; the rows only have to exist.
  if (row >= window.lineCount) return EnsureRows(state, window, row + count);
  const int dropped = EnsureRows(state, window, window.lineCount + count);
  if (dropped < 0) return dropped;
  row = std::max(row - dropped, 0);
  window.grid.InsertRows(row, count);
  window.lineCount = static_cast<int16_t>(window.lineCount + count);
  return dropped;
}

namespace {

void RemoveRows(EditWindow& window, int row, int count) {
  if (count <= 0) return;
  window.grid.DeleteRows(row, count);
  window.lineCount = static_cast<int16_t>(std::max(window.lineCount - count, 0));
}

}  // namespace

void DeleteRange(EditorState& state, EditWindow& window, int row1, int col1, int row2, int col2) {
  if (window.kind == WindowKind::Help) {
    state.tones.SignalTone(ui::kErrorTone);
    return;
  }
  state.links.ClearSelection();
  if (std::pair(row2, col2) < std::pair(row1, col1)) {
    std::swap(row1, row2);
    std::swap(col1, col2);
  }
  // An end past the last line becomes the start of the row after it. If the range starts there
  // too, it is empty and nothing is deleted.
  if (row2 >= window.lineCount) {
    row2 = window.lineCount;
    col2 = 0;
  }
  if (row1 < 0 || std::pair(row1, col1) >= std::pair(row2, col2)) return;

  CellGrid& grid = window.grid;
  const bool spansRows = row1 != row2;
  int restRow = row1;
  if (spansRows) {
    // The rows wholly inside the range go; with col1 > 0 row1 keeps its
    // start, and row2 comes right after it.
    const int first = col1 > 0 ? row1 + 1 : row1;
    // For (2,5) to (5,3) rows 3 and 4 go, and the old row 5 is now row 3. Its text from column 3
    // on then joins row 2 at column 5.
    RemoveRows(window, first, row2 - first);
    restRow = first;
  }
  if (col1 > 0 && col2 == 0) {
    // Cut at col1; the next line stays a line of its own.
    grid.ClearFrom(row1, col1);
  } else {
    const LineChars line = grid.Line(restRow);
    // A copy, because the writes below may overwrite the cells it comes from.
    const std::string rest(line.View().substr(std::min(col2, line.length)));
    const int room = grid.Columns() - col1;
    if (restRow == row1) {
      grid.WriteRest(row1, col1, rest);
    } else if (static_cast<int>(rest.size()) <= room) {
      grid.WriteRest(row1, col1, rest);
      RemoveRows(window, restRow, 1);
    } else {
      // The joined line is broken: it ends with "\" in the last column and
      // goes on at the start of the row that held the rest.
      const size_t fits = static_cast<size_t>(room - 1);
      // With 80 columns, col1 70 and a rest of 15 characters, 9 go into columns 70 to 78, the "\"
      // into 79 and 6 to the start of the next row.
      grid.WriteRest(row1, col1, std::string_view(rest).substr(0, fits));
      grid.SetChar(row1, grid.Columns() - 1, '\\');
      grid.WriteRest(restRow, 0, std::string_view(rest).substr(fits));
    }
  }

  RecountLines(window);
  SetCursorClamped(window, row1, col1);
  if (spansRows) state.links.EnterLine(window, static_cast<int16_t>(row1));
  // With both columns 0 only whole lines went, so no line's own text changed and marking the
  // window is enough.
  if (col1 != 0 || col2 != 0) {
    state.links.MarkLineChanged(window);
  } else {
    window.modified = true;
  }
}

void JoinLines(EditorState& state, EditWindow& window, int row, int column) {
  CellGrid& grid = window.grid;
  if (row < 0 || row + 1 >= grid.Rows()) {
    state.tones.SignalTone(ui::kErrorTone);
    return;
  }
  TrimLine(window, row);
  TrimLine(window, row + 1);
  if (column == 0) column = grid.LineLength(row);
  const LineChars next = grid.Line(row + 1);
  // At column 50 of 80, a next line of 30 characters still fits and one of 31 is refused. Trailing
  // blanks are already trimmed and do not count.
  if (column + next.length > grid.Columns()) {
    state.tones.SignalTone(ui::kErrorTone);
    return;
  }
  if (next.length > 0) {
    grid.FillGap(row, column);
    grid.WriteChars(row, column, next.View());
  }
  RemoveRows(window, row + 1, 1);
  RecountLines(window);
  SetCursorClamped(window, row, column);
  state.links.EnterLine(window, static_cast<int16_t>(row));
  state.links.MarkLineChanged(window);
}

}  // namespace jov::editor
