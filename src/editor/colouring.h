#pragma once
// Comment colouring and automatic indentation of a variable window's text.

#include "editor/editor_state.h"

namespace jov::editor {

// Colours every cell of the row: comment class where the comment scanner
// finds a comment and CommentHighlight is on, text class elsewhere. With
// `keepSelection` selected cells stay selected (in the selected comment
// class inside a comment). Only variable windows are coloured. The kit
// shows the new colours at its next frame; with `refresh` the screen is
// brought up to date at once (a committed line shows its colours before
// a long command runs).
void RecolourLine(const EditorState& state, EditWindow& window, int row, bool refresh, bool keepSelection);

// The blanks at the start of the nearest non-empty line at or above `row`;
// 0 when AutoIndent is off, `row` is negative or there is no such line.
int AutoIndentColumn(const EditorState& state, const EditWindow& window, int row);

}  // namespace jov::editor
