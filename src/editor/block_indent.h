#pragma once
// Tab and Shift+Tab with a selection: the selected rows move right or
// left by one tab stop, their trailing comments staying at CommentAlign.

#include <optional>
#include <string>

#include "editor/editor_state.h"

namespace jov::editor {

// One row's new text, or none when the row cannot move that far (too long
// for the line length after indenting; fewer than `tab` leading blanks
// for unindenting). A row that is one comment is left as it is.
std::optional<std::string> IndentedRow(std::string line, bool unindent, int tab, int lineLength, int commentAlign);

// Indents (or unindents) the rows from the selection's start row to its
// end row, checking them all first: when one cannot move, the error tone
// sounds and nothing changes. The selection stays.
void BlockIndent(EditorState& state, EditWindow& window, bool unindent);

}  // namespace jov::editor
