#pragma once
// The word under the cursor that F1 and the right mouse button ask help
// for, and in the Help window the link the cursor is on. Lines are code
// page 437 text; in Help window rows the characters 2 and 1 open and close
// a link.

#include <optional>
#include <string>
#include <string_view>

namespace jov::editor {

struct WordSpan {
  int start = 0;
  int length = 0;
};

// The word at `column` of a trimmed line: found after moving left over
// separators; inside a quoted name ('...') an operator is a word of its
// own and also ends a word. None when only separators lie at or before
// the column.
std::optional<WordSpan> WordAtCursor(std::string_view line, int column);

// The link the cursor of a Help window row follows: the one it is on, or
// the one just before it with only separators between.
std::optional<std::string> LinkAtCursor(std::string_view line, int column);

// What F1 asks help for: in the Help window the link, else the word.
std::optional<std::string> HelpTopicAtCursor(std::string_view line, int column, bool helpWindow);

}  // namespace jov::editor
