#pragma once
// What context-sensitive help asks for: the selected text, or the word
// (in the Help window the link) at the cursor.

#include <optional>
#include <string>

#include "editor/editor_state.h"

namespace jov::editor {

// The selection's text on its first row (a selection the cursor is
// outside of is cleared first), else the word or link at the cursor. None,
// with the error tone, when there is no word there.
std::optional<std::string> ContextHelpTopic(EditorState& state, EditWindow& window);

}  // namespace jov::editor
