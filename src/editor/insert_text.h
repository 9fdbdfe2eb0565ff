#pragma once
// A text block inserted at the cursor of the active window: pasted text,
// macros, merged files, characters of the character bar. Lines too long
// for their row are broken with a "\" at the row's end; the text after the
// cursor follows the block.

#include <string_view>

#include "editor/editor_state.h"

namespace jov::editor {

// Inserts the PackedText `packed` (a missing or empty block inserts
// nothing) at the cursor. In a macro (`asMacro`) "\t" and "\T" move to the
// next and previous tab stop, "\c" marks where the cursor ends, and a new
// row starts at the automatic indentation. The rows written are committed
// except the cursor's (outside the Immediate window). Returns the rows
// added, or a negative status (reported). The Help window refuses it
// with the error tone.
int InsertText(EditorState& state, EditWindow& window, std::string_view packed, bool asMacro);

}  // namespace jov::editor
