#pragma once
// The Edit menu's commands on the active window's text: Undo Line, and
// Cut, Cut Line, Copy, Paste and Delete with the one clipboard they share.
// Copy and Cut also hand their text to the terminal's own clipboard.

#include "editor/editor_state.h"

namespace jov::editor {

// Brings the cursor's line back to what it was when the cursor entered
// it; right after an Undo Line, brings the changes back. The error tone
// in the Help window.
void UndoLine(EditorState& state, EditWindow& window);

// The selection into the clipboard (without one the clipboard is only
// emptied). 1 copied, 0 nothing selected, -301 out of memory.
int CopySelection(EditorState& state);
// Copy, then the selection's text goes. 1, 0 or -301 as Copy.
int CutSelection(EditorState& state);
// The cursor's whole row into the clipboard (with an empty line after
// it) and out of the text. 0 or -301.
int CutLine(EditorState& state, EditWindow& window);
// Deletes the selection, then inserts the clipboard at the cursor.
void PasteClipboard(EditorState& state, EditWindow& window);
// Deletes the selection's text; the clipboard stays.
void DeleteSelection(EditorState& state);

}  // namespace jov::editor
