#pragma once
// Selecting with the mouse: a press in the text anchors the selection (or
// with Shift extends it; a quick second press on the same cell selects
// the word there), moving with the button held extends it, and holding
// the pointer beyond the view scrolls the view a row or a column at a time.

#include <cstdint>

#include "editor/window_manager.h"

namespace jov::editor {

// Ticks within which a second press on the same cell is a double click,
// and between the steps of a selection held beyond the view.
constexpr uint32_t kDoubleClickTicks = 12;
constexpr uint32_t kDragStepTicks = 2;

// The left button went down on (row, column) of the view of `w`.
void MouseSelectPress(EditorState& state, EditWindow& window, int viewRow, int viewColumn, bool shift,
                      uint32_t now);

// While the button is held: follows the pointer (at screen row and
// column); at its release the cursor's row is entered and a press without
// a drag leaves no selection.
void FollowMouseSelection(EditorState& state, ManagedWindow& w, const kit::Kit& kit, uint32_t now);

}  // namespace jov::editor
