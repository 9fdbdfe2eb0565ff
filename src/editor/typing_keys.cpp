/*
 * Turns typed characters, Backspace, Del, Tab and Enter into edits of the grid cells at the
 * cursor. A handler reads the cursor with GetView, calls ChangeLine before it alters text there,
 * and goes on with the position ChangeLine returns, since marking a line can move the cursor. It
 * then rewrites the row, recolours it and places the cursor. Joining rows or leaving one commits
 * the row first; a negative result ends the key, and EnterKey adds a positive one to the row
 * numbers below.
 */
#include "editor/typing_keys.h"

#include <algorithm>
#include <string>

#include "editor/colouring.h"
#include "editor/current_line.h"
#include "editor/cursor_move.h"
#include "editor/line_edit.h"
#include "editor/text_buffer.h"
#include "editor/view.h"

namespace jov::editor {

namespace {

bool InsertMode(const EditorState& state) { return state.settings.Value(SettingId::InsertReplace) != 0; }

void Refuse(EditorState& state) { state.tones.SignalTone(ui::kErrorTone); }

// Notes the change; the cursor may move left by the blanks that went.
ViewState ChangeLine(EditorState& state, EditWindow& window) {
  // The view is read after the mark; a column read before it could lie too far right.
  MarkLineChanged(state, window);
  return GetView(window);
}

// Gives a copy, so a caller may clear or overwrite the same cells before it writes the text back.
// A column at or past the end gives an empty string.
std::string TextFrom(const CellGrid& grid, int row, int column) {
  const LineChars line = grid.Line(row);
  return column < line.length ? std::string(line.View().substr(static_cast<size_t>(column))) : std::string();
}

}  // namespace

int FirstTextColumn(const EditWindow& window, int row) {
  const LineChars line = window.grid.Line(row);
  const size_t first = line.View().find_first_not_of(' ');
  return first == std::string_view::npos ? 0 : static_cast<int>(first);
}

void TypeCharacter(EditorState& state, EditWindow& window, uint8_t ch) {
  CellGrid& grid = window.grid;
  ViewState v = ChangeLine(state, window);
  // The cursor may stand on the row just after the last line, which may not exist in the grid yet.
  // A positive result of EnsureRows is taken off the cursor row: row 500 with 2 dropped becomes
  // 498.
  if (v.cursorRow >= window.lineCount) {
    const int dropped = EnsureRows(state, window, v.cursorRow + 1);
    if (dropped < 0) return;
    if (dropped > 0) SetCursorClamped(window, v.cursorRow - dropped, v.cursorColumn);
    v = GetView(window);
  }
  const int row = v.cursorRow;
  const int col = v.cursorColumn;
  const int last = grid.Columns() - 1;
  if (InsertMode(state)) {
    // Inserting shifts the tail right by one, so a character in the last cell would be pushed out.
    // A zero cell counts as free, like a blank.
    const uint8_t atEnd = grid.Char(row, last);
    if (atEnd != 0 && atEnd != ' ') return state.tones.SignalTone(ui::kShortSignal);
    TrimLine(window, row);
    // With the cursor at column 1 of "abc", "bc" is copied to column 2 and the new character then
    // takes column 1.
    if (col < grid.LineLength(row)) grid.WriteChars(row, col + 1, TextFrom(grid, row, col));
  }
  // The cursor can stand beyond the text, so the cells between the two are filled first.
  grid.FillGap(row, col);
  grid.SetChar(row, col, ch);
  window.lineCount = static_cast<int16_t>(std::max<int>(window.lineCount, row + 1));
  RecolourLine(state, window, row, false, false);
  SetCursorClamped(window, row, std::min(col + 1, last));
}

void BackspaceKey(EditorState& state, EditWindow& window) {
  const ViewState before = GetView(window);
  if (before.cursorColumn == 0) {
    // Only Insert mode joins rows. The row is committed first, and a failed commit leaves both
    // rows unjoined.
    if (InsertMode(state) && before.cursorRow > 0) {
      if (CommitIfDirty(state, window, before.cursorRow, false) < 0) return;
      JoinLines(state, window, before.cursorRow - 1, 0);
    }
    return;
  }
  const ViewState v = ChangeLine(state, window);
  const int row = v.cursorRow;
  const int col = v.cursorColumn - 1;
  CellGrid& grid = window.grid;
  // Beyond the end of the text there is nothing to erase and only the cursor moves.
  if (col < grid.LineLength(row)) {
    if (InsertMode(state)) {
      grid.WriteRest(row, col, TextFrom(grid, row, col + 1));
    } else {
      grid.SetChar(row, col, ' ');
    }
    RecolourLine(state, window, row, false, false);
  }
  SetCursorClamped(window, row, col);
}

void DeleteKey(EditorState& state, EditWindow& window) {
  ViewState v = GetView(window);
  // The end of the line is judged after trimming; it decides between deleting a character and
  // joining the next row.
  TrimLine(window, v.cursorRow);
  CellGrid& grid = window.grid;
  if (v.cursorColumn < grid.LineLength(v.cursorRow)) {
    v = ChangeLine(state, window);
    grid.WriteRest(v.cursorRow, v.cursorColumn, TextFrom(grid, v.cursorRow, v.cursorColumn + 1));
    RecolourLine(state, window, v.cursorRow, false, false);
  } else if (v.cursorRow + 1 < window.lineCount) {
    if (CommitIfDirty(state, window, v.cursorRow, false) < 0) return;
    JoinLines(state, window, v.cursorRow, v.cursorColumn);
  }
}

void TabKey(EditorState& state, EditWindow& window, bool back) {
  // At least 1, because both directions divide by it.
  const int tab = std::max<int>(state.settings.TabStops(), 1);
  ViewState v = GetView(window);
  if (back) {
    // With stops of 4, column 9 goes to 8 and column 8 to 4.
    const int target = v.cursorColumn == 0 ? 0 : ((v.cursorColumn - 1) / tab) * tab;
    return SetCursorClamped(window, v.cursorRow, target);
  }
  CellGrid& grid = window.grid;
  int target = std::min((v.cursorColumn / tab + 1) * tab, grid.Columns() - 1);
  TrimLine(window, v.cursorRow);
  if (InsertMode(state) && v.cursorColumn < grid.LineLength(v.cursorRow)) {
    const int length = grid.LineLength(v.cursorRow);
    // Checked before the line is marked, so a refused Tab leaves it unchanged.
    if (length + target - v.cursorColumn > grid.Columns()) return Refuse(state);
    const int oldColumn = v.cursorColumn;
    v = ChangeLine(state, window);
    // If marking moved the cursor left, the target moves as far, which keeps the shift at the
    // width just checked.
    target -= oldColumn - v.cursorColumn;
    const std::string rest = TextFrom(grid, v.cursorRow, v.cursorColumn);
    grid.ClearFrom(v.cursorRow, v.cursorColumn);
    grid.WriteRest(v.cursorRow, target, rest);
    RecolourLine(state, window, v.cursorRow, false, false);
  }
  SetCursorClamped(window, v.cursorRow, target);
}

void EnterKey(EditorState& state, EditWindow& window, bool shift) {
  ViewState v = GetView(window);
  int row = v.cursorRow;
  TrimLine(window, row);
  SelectionClear(state);
  if (!InsertMode(state) && !shift) {
    MoveCursorTo(state, window, row + 1, 0);
    const ViewState next = GetView(window);
    return SetCursorClamped(window, next.cursorRow, FirstTextColumn(window, next.cursorRow));
  }
  const int indent = AutoIndentColumn(state, window, row);
  const int dropped = InsertBlankLines(state, window, row + 1, 1);
  if (dropped < 0) return;
  if (dropped > 0) SetCursorClamped(window, row - dropped, v.cursorColumn);
  v = GetView(window);
  row = v.cursorRow;
  CellGrid& grid = window.grid;
  int split = v.cursorColumn;
  const bool moved = v.cursorColumn < grid.LineLength(row);
  if (moved) {
    v = ChangeLine(state, window);
    const std::string rest = TextFrom(grid, row, v.cursorColumn);
    const size_t kept = rest.find_first_not_of(' ');
    // Blanks at the split are not carried down: in "abc  def" with the cursor at 3, "def" moves to
    // the indent and split becomes 5. An all-blank rest moves nothing.
    split = v.cursorColumn + static_cast<int>(kept == std::string::npos ? rest.size() : kept);
    grid.ClearFrom(row, v.cursorColumn);
    if (kept != std::string::npos) grid.WriteRest(row + 1, indent, std::string_view(rest).substr(kept));
    RecolourLine(state, window, row, false, false);
  }
  RecountLines(window);
  // The new row counts even when it is blank: a split at row 4 gives at least 6 lines.
  window.lineCount = static_cast<int16_t>(std::max<int>(window.lineCount, row + 2));
  if (shift) {
    if (CommitLine(state, window, row + 1, false) < 0) return;
    // MarkLineChanged takes no row, so the cursor returns to the split row before the call.
    SetCursorClamped(window, row, split);
    MarkLineChanged(state, window);
    return;
  }
  const int added = CommitIfDirty(state, window, row, false);
  if (added < 0) return;
  // Rows added by committing the upper row push the new one down: from row 4 with 2 added it is
  // row 7.
  SetCursorClamped(window, row + 1 + added, indent);
  EnterLine(state, window, row + 1 + added);
  // Marked after EnterLine, since the moved text makes this row changed before a key is typed in
  // it.
  if (moved) MarkLineChanged(state, window);
  RecolourLine(state, window, row + 1 + added, false, false);
}

}  // namespace jov::editor
