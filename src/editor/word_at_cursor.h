#pragma once
// The word under the cursor: the topic of context-sensitive help and what
// a double click selects.

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace jov::editor {

struct WordSpan {
  int start = 0;
  int length = 0;
};

// The word of `line` at or left of `column`: from there left over
// separators, then out to the nearest separators (inside a quoted name
// also operators; an operator there is a word of its own). None when only
// separators stand before the column.
std::optional<WordSpan> WordInLine(std::string_view line, int column);

// The word at the cursor of `window`.
std::optional<WordSpan> WordAtCursor(const EditWindow& window);

// What F1 asks help for: the selection's text on its first row (a
// selection the cursor is outside of is cleared first), else the word at
// the cursor. None, with the error tone, when there is no word.
std::optional<std::string> ContextHelpTopic(EditorState& state, EditWindow& window);

}  // namespace jov::editor
