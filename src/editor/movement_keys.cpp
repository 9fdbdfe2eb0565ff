/*
 * Turns a key code into a cursor move, a scroll or a selection change in an edit window.
 * HandleMovementKey refuses unknown keys before anything changes and lets Ctrl+Up and Ctrl+Down
 * scroll without touching the selection. For the other keys it anchors or clears the selection,
 * runs Move, then extends to wherever the cursor ended, so that order must stay. A ViewState is a
 * snapshot, so the view is read again after each move.
 */
#include "editor/movement_keys.h"

#include <algorithm>

#include "editor/current_line.h"
#include "editor/cursor_move.h"
#include "editor/line_edit.h"
#include "editor/typing_keys.h"
#include "editor/view.h"
#include "editor/word_motion.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

// When the commit fails the view stays where it is and no line is entered. The row to enter is
// read after the scroll, which may have moved the cursor.
void ScrollAndEnter(EditorState& state, EditWindow& window, int rows, bool keepCursor) {
  if (CommitIfDirty(state, window, GetView(window).cursorRow, false) < 0) return;
  ScrollBy(window, rows, keepCursor);
  EnterLine(state, window, GetView(window).cursorRow);
}

// The column just after the text, held inside the grid: with 80 columns, a row of 80 characters
// gives 79.
int EndColumn(const EditWindow& window, int row) {
  return std::min(window.grid.LineLength(row), window.grid.Columns() - 1);
}

// The move itself; false when `key` is no movement key.
bool Move(EditorState& state, EditWindow& window, uint16_t key, bool shift) {
  const ViewState v = GetView(window);
  switch (key) {
    case keys::kHome:
      SmartHome(window);
      return true;
    case keys::kEnd:
      LineEnd(state, window);
      return true;
    case keys::kLeft:
      SetCursorClamped(window, v.cursorRow, v.cursorColumn - 1);
      return true;
    case keys::kRight:
      SetCursorClamped(window, v.cursorRow, v.cursorColumn + 1);
      return true;
    case keys::kUp:
      if (v.cursorRow > 0) MoveCursorTo(state, window, v.cursorRow - 1, v.cursorColumn);
      return true;
    case keys::kDown:
      // Row lineCount, one below the last line, is the lowest reachable: with 5 lines, Down goes
      // from row 4 to 5 and then stays.
      MoveCursorTo(state, window, std::min<int>(v.cursorRow + 1, window.lineCount), v.cursorColumn);
      return true;
    case keys::kPgUp:
    case keys::kPgDn:
      ScrollAndEnter(state, window, (key == keys::kPgUp ? -1 : 1) * v.height, false);
      return true;
    case keys::kCtrlHome:
      MoveCursorTo(state, window, 0, 0);
      return true;
    case keys::kCtrlEnd:
      MoveCursorTo(state, window, window.lineCount, 0);
      return true;
    case keys::kCtrlLeft:
    case keys::kCtrlRight:
      WordMove(state, window, key == keys::kCtrlLeft ? -1 : 1, shift);
      return true;
    default:
      return false;
  }
}

}  // namespace

void SmartHome(EditWindow& window) {
  const ViewState v = GetView(window);
  TrimLine(window, v.cursorRow);
  const int first = FirstTextColumn(window, v.cursorRow);
  // With text starting at column 4, Home goes from 9 to 4, from 4 to 0 and from 0 back to 4.
  SetCursorClamped(window, v.cursorRow, v.cursorColumn == first ? 0 : first);
}

void LineEnd(EditorState& state, EditWindow& window) {
  const ViewState v = GetView(window);
  TrimLine(window, v.cursorRow);
  const int end = EndColumn(window, v.cursorRow);
  if (v.cursorColumn != end || v.cursorRow >= window.lineCount) return SetCursorClamped(window, v.cursorRow, end);
  MoveCursorTo(state, window, v.cursorRow + 1, 0);
  const int row = GetView(window).cursorRow;
  SetCursorClamped(window, row, EndColumn(window, row));
}

bool HandleMovementKey(EditorState& state, EditWindow& window, uint16_t key, bool shift) {
  Selection& s = state.selection;
  if (key == keys::kCtrlUp || key == keys::kCtrlDown) {
    ScrollAndEnter(state, window, key == keys::kCtrlUp ? -1 : 1, true);
    return true;
  }
  const bool movement = key == keys::kHome || key == keys::kEnd || key == keys::kLeft || key == keys::kRight ||
                        key == keys::kUp || key == keys::kDown || key == keys::kPgUp || key == keys::kPgDn ||
                        key == keys::kCtrlHome || key == keys::kCtrlEnd || key == keys::kCtrlLeft ||
                        key == keys::kCtrlRight;
  if (!movement) return false;
  if (shift) {
    const ViewState v = GetView(window);
    // An active selection keeps its anchor, so repeated Shift moves all extend from the first
    // position.
    if (!s.Active()) SelectionAnchor(state, window, v.cursorRow, v.cursorColumn);
    s.extending = true;
  } else {
    SelectionClear(state);
  }
  Move(state, window, key, shift);
  if (shift) {
    const ViewState v = GetView(window);
    SelectionExtend(state, window, v.cursorRow, v.cursorColumn);
    s.extending = false;
  }
  return true;
}

}  // namespace jov::editor
