#pragma once
// The keys that change the text of the active window: a typed character,
// Backspace, Del, Tab and Shift+Tab, and Enter.

#include <cstdint>

#include "editor/editor_state.h"

namespace jov::editor {

// The character at the cursor, in Insert or Replace mode (a full line in
// Insert mode sounds the alert tone).
void TypeCharacter(EditorState& state, EditWindow& window, uint8_t ch);
void BackspaceKey(EditorState& state, EditWindow& window);
// Del without a selection: the character at the cursor, or at the end of
// the text the next line joined at the cursor.
void DeleteKey(EditorState& state, EditWindow& window);
// Tab (Shift+Tab with `back`) without a selection: to the next (previous)
// tab stop; in Insert mode Tab moves the text after the cursor along.
void TabKey(EditorState& state, EditWindow& window, bool back);
// Enter (with `shift` the cursor stays at the split) on a line that is no
// command line.
void EnterKey(EditorState& state, EditWindow& window, bool shift);

// The first non-blank column of the row (0 for an empty or blank row).
int FirstTextColumn(const EditWindow& window, int row);

}  // namespace jov::editor
