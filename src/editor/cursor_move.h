#pragma once
// The cursor going to another place: leaving its row commits that line
// and enters the new one.

#include "editor/editor_state.h"

namespace jov::editor {

// Moves the cursor to (row, column), clamped. When the commit breaks the
// old line over more rows, a target below it moves down by as many.
void MoveCursorTo(EditorState& state, EditWindow& window, int row, int column);

}  // namespace jov::editor
