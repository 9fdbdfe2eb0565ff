#pragma once
// The current line of the active window: the cursor's row, remembered as
// it was when the cursor entered it, marked dirty at its first change and
// committed when the cursor leaves it. Committing is where a line takes
// its stored form: escapes canonical, typed digraphs as special
// characters, command words in upper case, the trailing comment aligned,
// and a line grown too long broken over several rows.

#include <cstdint>

#include "editor/editor_state.h"

namespace jov::editor {

// -504: a committed line of the Immediate window is longer than one row.

// Makes `row` the current line: trimmed, in the line buffer and (except in
// the Help window) the window's undo point; the line is clean.
void EnterLine(EditorState& state, EditWindow& window, int row);

// Notes a change of the current line (before or after it is made). The
// first change marks the window modified and, in Insert mode, takes out
// the alignment blanks before the trailing comment; returns how many of
// them stood before the cursor (which moved left by as many).
int MarkLineChanged(EditorState& state, EditWindow& window);

// Gives row `row` its stored form. A line starting with "/" keeps it only
// when Enter executes the line (`fromEnter`); otherwise it is stored as
// "\047". Returns the rows added by breaking a long line, or a negative
// status (reported): in a window other than a variable window a line
// longer than a row is -504 and keeps its text.
int CommitLine(EditorState& state, EditWindow& window, int row, bool fromEnter);

// CommitLine when the current line is dirty; the line is clean afterwards
// unless the commit failed.
int CommitIfDirty(EditorState& state, EditWindow& window, int row, bool fromEnter);

}  // namespace jov::editor
