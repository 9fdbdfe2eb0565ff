#pragma once
// Where a piece of text that does not fit on its row is broken: the row
// ends with a "\" (the line goes on in the next row), and an escape such
// as "\047" or "\->" is never cut in two.

#include <string_view>

namespace jov::editor {

// How many characters of `text` go on a row that has `room` cells left
// (the "\" of the break takes one more): about room - 5, and up to four
// more while whole escapes fit; with 5 cells or fewer, what fits before
// the "\". Always at most room - 1.
int BreakLength(std::string_view text, int room);

}  // namespace jov::editor
