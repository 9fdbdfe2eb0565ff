#pragma once
// A variable's text in a variable window: the grid is the working copy
// while the variable is shown, and is written back as PackedText when the
// window lets the variable go or the application needs all texts current.
// While shown, the variable's text storage is reserved for the lines the
// grid may hold, so storing it back needs no memory.
//
// Failures of EnsureRows are reported (message box) where they happen and
// also returned; callers only check for a negative result.

#include <cstdint>

#include "editor/editor_state.h"

namespace jov::editor {

// Shows `variable` (or, with none, a new empty variable) in a variable
// window; other kinds are left alone. The variable shown so far is stored
// and let go, or removed from the application when it has no lines. When
// the variable cannot be shown, a new empty one is shown instead, the
// variable keeps its text, and the result is negative (already reported).
[[nodiscard]] ErrorCode LoadVariable(EditorState& state, EditWindow& window, Variable* variable);

// Records the cursor and view in the shown variable and, when the window
// is modified, writes the grid back as its text (the current line is
// committed first when the window is active). Returns the text's length,
// or a negative status (the window then stays modified).
int StoreVariable(EditorState& state, EditWindow& window);

// Stores, then gives back the room reserved for the text (an empty text is
// freed); the variable is no longer shown.
void ReleaseVariable(EditorState& state, EditWindow& window);

// Makes the grid, and a variable window's reserved text, large enough for
// `lines` lines and the row after them; without `exact`, a variable window
// grows with 10 rows of slack. The Immediate window never grows: it drops
// its oldest lines and returns how many (callers move their rows up by
// that). -500 beyond MaxEditLines - 1 lines, -502 for more than one line
// of a linked variable, -301 when memory is short.
int EnsureRows(EditorState& state, EditWindow& window, int lines, bool exact = false);

}  // namespace jov::editor
