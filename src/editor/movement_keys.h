#pragma once
// The cursor keys of an edit window, and Shift with them extending the
// selection.

#include <cstdint>

#include "editor/editor_state.h"

namespace jov::editor {

// Handles a movement key (Shift held: `shift`); false for other keys.
bool HandleMovementKey(EditorState& state, EditWindow& window, uint16_t key, bool shift);

// Home: the first non-blank character, or column 0 when already there.
void SmartHome(EditWindow& window);
// End: just after the text, or when already there the end of the next row.
void LineEnd(EditorState& state, EditWindow& window);

}  // namespace jov::editor
