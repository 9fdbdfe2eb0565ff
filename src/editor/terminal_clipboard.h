#pragma once
// Copy and Cut also hand their text to the terminal's own clipboard, so
// that it pastes into other programs; the editor's clipboard stays the one
// Paste reads.

#include "kit/kit.h"
#include "model/packed_text.h"

namespace jov::editor {

// Hands the lines of `text` to the terminal with the next screen update
// (no text empties the terminal's clipboard too). 0, or the kit's code
// when the terminal cannot take it.
int HandToTerminalClipboard(kit::Kit& kit, const PackedText& text);

}  // namespace jov::editor
