/*
 * Reads and moves the view and cursor that the kit window holds. Nothing is cached here, so a
 * ViewState is a snapshot that goes stale with the next move, and functions read it again after
 * scrolling.
 */
#include "editor/view.h"

#include <algorithm>

namespace jov::editor {

ViewState GetView(const EditWindow& window) {
  kit::WindowGeometry g;
  ViewState v;
  // When the kit gives no geometry the caller gets the defaults, a view of one cell at the origin.
  if (window.grid.Kit().Geometry(window.grid.Window(), g) != 0) return v;
  v.top = static_cast<int16_t>(g.firstRow);
  v.left = static_cast<int16_t>(g.firstColumn);
  v.height = static_cast<int16_t>(g.viewRows);
  v.width = static_cast<int16_t>(g.viewColumns);
  v.cursorRow = static_cast<int16_t>(g.cursorRow);
  v.cursorColumn = static_cast<int16_t>(g.cursorColumn);
  return v;
}

void SetCursorClamped(EditWindow& window, int row, int column) {
  // The upper bound is lineCount itself, the row just after the last line.
  row = std::clamp(row, 0, static_cast<int>(window.lineCount));
  column = std::clamp(column, 0, window.grid.Columns() - 1);
  window.grid.Kit().SetCursor(window.grid.Window(), row, column);
}

namespace {

void SetOrigin(EditWindow& window, const ViewState& v, int top, int left) {
  if (top == v.top && left == v.left) return;
  window.grid.Kit().SetViewport(window.grid.Window(), v.height, v.width, top, left);
}

}  // namespace

void SetViewClamped(EditWindow& window, int top, int left) {
  const ViewState v = GetView(window);
  top = std::max(top, 0);
  // With 30 lines and a height of 20 the top stops at 11, which shows rows 11 to 30.
  top = window.lineCount >= v.height ? std::min(top, window.lineCount - v.height + 1) : 0;
  // The kit takes no view left of column 0.
  SetOrigin(window, v, top, std::max(left, 0));
}

void ScrollToCursor(EditWindow& window) {
  const ViewState v = GetView(window);
  int top = v.top;
  int left = v.left;
  if (v.cursorRow < top) top = v.cursorRow;
  if (v.cursorRow >= top + v.height) top = v.cursorRow - v.height + 1;
  if (v.cursorColumn < left) left = v.cursorColumn;
  if (v.cursorColumn >= left + v.width) left = v.cursorColumn - v.width + 1;
  SetOrigin(window, v, top, left);
}

void ScrollBy(EditWindow& window, int rows, bool keepCursor) {
  const ViewState before = GetView(window);
  SetViewClamped(window, before.top + rows, before.left);
  const ViewState after = GetView(window);
  int row = before.cursorRow;
  if (!keepCursor) {
    // The full distance, even if the view stopped short; SetCursorClamped then bounds the row.
    row += rows;
  } else {
    row = std::clamp(row, static_cast<int>(after.top), after.top + after.height - 1);
  }
  SetCursorClamped(window, row, before.cursorColumn);
}

}  // namespace jov::editor
