/*
 * Shows the selection by changing the colour classes of the grid's cells, and takes it off by
 * mapping those classes back. SelectionAnchor has to come first: it sets the window and the fixed
 * end that SelectionExtend works from. Each extension unpaints the old range, works out the new
 * one and paints that. The range lives in the one Selection of the EditorState, and both painting
 * and SelectionFirstRowText read it from there.
 */
#include "editor/selection.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/view.h"

namespace jov::editor {

namespace {

// The classes of a window kind that a selection maps to its own slots.
struct KindClasses {
  uint8_t text;
  uint8_t selected;
  uint8_t marked;    // 0: none
  uint8_t emphasis;  // 0: none
};

KindClasses ClassesOf(WindowKind kind) {
  switch (kind) {
    case WindowKind::Immediate:
      return {colour::kImmedText, colour::kImmedSelect, 0, 0};
    case WindowKind::Help:
      return {colour::kHelpText, colour::kHelpSelect, colour::kHelpLink, colour::kHelpBold};
    case WindowKind::Variable:
      break;
  }
  return {colour::kEditText, colour::kEditSelect, colour::kEditComment, 0};
}

// The marked and bold selection classes are shared by the window kinds, so they count as selected
// in each of them.
bool IsSelectedClass(const KindClasses& k, uint8_t cls) {
  return cls == k.selected || cls == colour::kSelectedMarked || cls == colour::kSelectedBold;
}

// A selected cell keeps its class, so painting twice does no harm. Marked and emphasised cells get
// classes of their own, because PlainClass has nothing but the class to tell what the cell was
// before.
uint8_t SelectedClass(const KindClasses& k, uint8_t cls) {
  if (IsSelectedClass(k, cls)) return cls;
  if (k.marked != 0 && cls == k.marked) return colour::kSelectedMarked;
  if (k.emphasis != 0 && cls == k.emphasis) return colour::kSelectedBold;
  return k.selected;
}

uint8_t PlainClass(const KindClasses& k, uint8_t cls) {
  if (!IsSelectedClass(k, cls)) return cls;
  if (cls == colour::kSelectedMarked) return k.marked != 0 ? k.marked : k.text;
  if (cls == colour::kSelectedBold) return k.emphasis != 0 ? k.emphasis : k.text;
  // A cell whose class was neither the marked nor the emphasis class comes back as plain text.
  return k.text;
}

// Every cell from the selection's start up to its end, the empty cells
// after each row's text included.
template <class Change>
void ForEachSelectedCell(const Selection& s, Change change) {
  CellGrid& grid = s.window->grid;
  // The end row may be one past the grid. With 20 rows and an end at (20, 0), painting stops at
  // row 19, which is coloured over its full width because it is not the end row.
  const int lastRow = std::min<int>(s.endRow, grid.Rows() - 1);
  for (int row = s.startRow; row <= lastRow; ++row) {
    const int from = row == s.startRow ? s.startColumn : 0;
    const int to = row == s.endRow ? std::min<int>(s.endColumn, grid.Columns()) : grid.Columns();
    for (int column = from; column < to; ++column) grid.SetClass(row, column, change(grid.Class(row, column)));
  }
}

void Paint(const Selection& s, bool selected) {
  const KindClasses k = ClassesOf(s.window->kind);
  ForEachSelectedCell(s, [&](uint8_t cls) { return selected ? SelectedClass(k, cls) : PlainClass(k, cls); });
}

void ShowCursorRow(EditorState& state, EditWindow& window, int oldRow) {
  if (GetView(window).cursorRow != oldRow) state.links.ShowCursorState(window);
}

}  // namespace

void SelectionAnchor(EditorState& state, EditWindow& window, int row, int column) {
  const int oldRow = GetView(window).cursorRow;
  SetCursorClamped(window, row, column);
  ShowCursorRow(state, window, oldRow);
  // Must run before the fields below are overwritten, since it needs the old range to restore the
  // old cells.
  SelectionClear(state);
  // Every selected cell shows the one selection colour of its kind.
  kit::Kit& kit = window.grid.Kit();
  const uint8_t colourOfSelection = kit.SlotAttr(ClassesOf(window.kind).selected);
  // The two shared slots take the attribute of this window's kind, so they are set again at each
  // anchor.
  kit.SetSlot(colour::kSelectedMarked, colourOfSelection);
  kit.SetSlot(colour::kSelectedBold, colourOfSelection);
  // Read back after the move, so that the anchor is where the clamped cursor really stands, not
  // the position asked for.
  const ViewState v = GetView(window);
  Selection& s = state.selection;
  s.window = &window;
  s.anchorRow = s.startRow = s.endRow = v.cursorRow;
  s.anchorColumn = s.startColumn = s.endColumn = v.cursorColumn;
}

void SelectionExtend(EditorState& state, EditWindow& window, int row, int column) {
  Selection& s = state.selection;
  const int oldRow = GetView(window).cursorRow;
  // Without an anchor in this window nothing changes, and the cursor stays where it is.
  if (s.window != &window) return;
  // A range ending at column 0 of the row after the last line reaches
  // past the clamped cursor; the range keeps the position asked for.
  SetCursorClamped(window, row, column);
  ShowCursorRow(state, window, oldRow);
  row = std::clamp(row, 0, window.grid.Rows());
  column = std::clamp(column, 0, window.grid.Columns());
  // Has to come before the range changes, because Paint reads the range from `s`. Right after
  // SelectionAnchor the range is empty and no cell is touched.
  Paint(s, false);
  // Start and end are kept in text order whichever way the selection grows. With the anchor at (4,
  // 6) and a move to (4, 2), the range becomes (4, 2) to (4, 6) and columns 2 to 5 are coloured.
  const bool anchorFirst = s.anchorRow < row || (s.anchorRow == row && s.anchorColumn <= column);
  s.startRow = static_cast<int16_t>(anchorFirst ? s.anchorRow : row);
  s.startColumn = static_cast<int16_t>(anchorFirst ? s.anchorColumn : column);
  s.endRow = static_cast<int16_t>(anchorFirst ? row : s.anchorRow);
  s.endColumn = static_cast<int16_t>(anchorFirst ? column : s.anchorColumn);
  Paint(s, true);
}

void SelectionClear(EditorState& state) {
  Selection& s = state.selection;
  if (!s.Active() || s.extending) return;
  // A grid without a kit window is not repainted, but its selection is still forgotten. The
  // EditWindow itself must still exist here.
  if (s.window->grid.Window() != 0) Paint(s, false);
  s = Selection{};
}

std::string SelectionFirstRowText(const EditorState& state) {
  const Selection& s = state.selection;
  if (!s.Active()) return {};
  const LineChars line = s.window->grid.Line(s.startRow);
  // Both ends are cut to the row's text, as a selection can cover the empty cells after it. On a
  // row holding "abcde", columns 3 to 9 give "de", and columns 6 to 9 give an empty string.
  const int from = std::min<int>(s.startColumn, line.length);
  const int to = s.endRow == s.startRow ? std::min<int>(s.endColumn, line.length) : line.length;
  if (to <= from) return {};
  return std::string(line.View().substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

}  // namespace jov::editor
