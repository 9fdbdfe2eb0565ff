#pragma once
// The line primitives every editing command rests on. Rows and columns are
// 0-based; a row at or beyond the line count is an empty line.

#include <cstdint>

#include "editor/editor_state.h"

namespace jov::editor {

// Trailing blanks become empty cells, empty cells inside the text blanks.
void TrimLine(EditWindow& window, int row);
// The row's characters up to its first empty cell, into the line buffer.
void LineToBuffer(EditorState& state, const EditWindow& window, int row);
// The line count: the last row whose first cell is not empty, plus one.
void RecountLines(EditWindow& window);

// Opens `count` empty lines before `row`. Returns the lines the Immediate
// window dropped to make room (0 elsewhere), or a negative status.
int InsertBlankLines(EditorState& state, EditWindow& window, int row, int count);

// Removes the text from (row1, col1) up to, not including, (row2, col2)
// and joins what is left; the cursor ends at the earlier position. A rest
// that does not fit after col1 is broken with a "\" in the last column and
// continues on the row that held it. Refused with the error tone in the
// Help window.
void DeleteRange(EditorState& state, EditWindow& window, int row1, int col1, int row2, int col2);

// Appends line `row` + 1 to line `row` at `column` (0: at the end of its
// text; a column after the end leaves blanks between). Refused with the
// error tone, changing nothing, when the result would not fit in the line
// length.
void JoinLines(EditorState& state, EditWindow& window, int row, int column);

}  // namespace jov::editor
