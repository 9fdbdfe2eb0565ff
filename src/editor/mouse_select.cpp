/*
 * Selects text with the left mouse button in two parts. MouseSelectPress starts a selection where
 * the button goes down and spots double clicks; FollowMouseSelection is then called each round of
 * the editor loop while the button is held, and extends the selection to the pointer. Both share
 * the editor state's `mouse` record, whose `held` flag keeps the loop following until the button
 * is found released.
 */
#include "editor/mouse_select.h"

#include <algorithm>

#include "editor/current_line.h"
#include "editor/view.h"
#include "editor/word_at_cursor.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

constexpr int kTextColumn = 1;  // the text's first screen column

// The word under the cursor selected: anchored at its first character,
// extended past its last (to the next row when it ends the row).
bool SelectWordAtCursor(EditorState& state, EditWindow& window) {
  const ViewState v = GetView(window);
  const int row = v.cursorRow;
  const std::optional<WordSpan> word = WordAtCursor(window.grid.Line(row).View(), v.cursorColumn);
  if (!word) return false;
  SelectionAnchor(state, window, row, word->start);
  const int end = word->start + word->length;
  // A word that reaches the last column has no cell after it, so its end is the start of the next
  // row.
  if (end >= window.grid.Columns()) {
    SelectionExtend(state, window, row + 1, 0);
  } else {
    SelectionExtend(state, window, row, end);
  }
  return true;
}

}  // namespace

void MouseSelectPress(EditorState& state, EditWindow& window, int viewRow, int viewColumn, bool shift,
                      uint32_t now) {
  const ViewState v = GetView(window);
  const int row = v.top + viewRow;
  const int column = v.left + viewColumn;
  MouseSelecting& m = state.mouse;
  if (!state.selection.Active()) {
    // The press moves the cursor off the current line, so that line is committed first. If this
    // fails, the press is dropped and the cursor stays.
    if (CommitIfDirty(state, window, v.cursorRow, false) < 0) return;
  } else if (!shift) {
    SelectionClear(state);
  }
  // Starts a fresh drag but carries over the last click's time and place, which the double-click
  // test below needs.
  m = MouseSelecting{true, false, false, 0, 0, now + kDragStepTicks, m.doubleClickUntil, m.lastClickRow,
                     m.lastClickColumn};
  if (shift) {
    if (!state.selection.Active()) SelectionAnchor(state, window, v.cursorRow, v.cursorColumn);
    SelectionExtend(state, window, row, column);
  } else {
    SelectionAnchor(state, window, row, column);
  }
  // Read again because the cursor has moved; the press counts from where the cursor really ended
  // up.
  const ViewState at = GetView(window);
  m.pressRow = at.cursorRow;
  m.pressColumn = at.cursorColumn;
  if (shift) return;
  // A second press counts only in the same cell and before the deadline. Selecting the word sets
  // the deadline to 0, so a third press is a first click again. Where there is no word, the press
  // is kept as a new first click.
  const bool again = now < m.doubleClickUntil && m.lastClickRow == at.cursorRow && m.lastClickColumn == at.cursorColumn;
  if (again && SelectWordAtCursor(state, window)) {
    m.wordSelected = true;
    m.doubleClickUntil = 0;
    return;
  }
  m.doubleClickUntil = now + kDoubleClickTicks;
  m.lastClickRow = at.cursorRow;
  m.lastClickColumn = at.cursorColumn;
}

void FollowMouseSelection(EditorState& state, ManagedWindow& w, const kit::Kit& kit, uint32_t now) {
  MouseSelecting& m = state.mouse;
  if (!m.held) return;
  EditWindow& window = w.edit;
  const ViewState v = GetView(window);
  if ((kit.MouseButtons() & keys::kLeftButton) == 0) {
    m.held = false;
    EnterLine(state, window, v.cursorRow);
    // A click without a drag leaves the cursor there and nothing selected.
    const Selection& s = state.selection;
    if (s.Active() && s.startRow == s.endRow && s.startColumn == s.endColumn) SelectionClear(state);
    return;
  }
  // The text starts one row below the title: with the title on row 4, pointer row 7 is view row 2.
  const int viewRow = kit.PointerRow() - (w.place.titleRow + 1);
  const int viewColumn = kit.PointerColumn() - kTextColumn;
  const bool outside = viewRow < 0 || viewRow >= v.height || viewColumn < 0 || viewColumn >= v.width;
  int row = v.top + viewRow;
  int column = v.left + viewColumn;
  if (outside) {
    // Beyond the view the selection grows one step at a time.
    if (now < m.nextStepTick) return;
    m.nextStepTick = now + kDragStepTicks;
    // A step goes from the cursor, not the pointer, in each direction the pointer has left the
    // view, and at most once per kDragStepTicks. Scrolling to the cursor afterwards brings new
    // text into view.
    row = v.cursorRow + (viewRow < 0 ? -1 : viewRow >= v.height ? 1 : 0);
    column = v.cursorColumn + (viewColumn < 0 ? -1 : viewColumn >= v.width ? 1 : 0);
  }
  // The row just after the last line is allowed, so that the selection can take in the whole last
  // line.
  row = std::clamp<int>(row, 0, window.lineCount);
  // Resting on the pressed cell is no drag. Once a drag has begun the cell counts like any other,
  // so the selection can shrink back to it.
  if (row == m.pressRow && column == m.pressColumn && !m.dragged) return;
  if (row == v.cursorRow && column == v.cursorColumn) return;
  if (m.wordSelected && !m.dragged && !outside) {
    // After a double click the word stays selected until the pointer moves on.
    if (row == m.pressRow) return;
  }
  m.dragged = true;
  if (!state.selection.Active()) SelectionAnchor(state, window, m.pressRow, m.pressColumn);
  SelectionExtend(state, window, row, column);
  ScrollToCursor(window);
}

}  // namespace jov::editor
