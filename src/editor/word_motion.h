#pragma once
// Word motion (Ctrl+Left, Ctrl+Right): a word is a run of cells holding
// characters other than blanks; the motion runs across rows.

#include "editor/editor_state.h"

namespace jov::editor {

struct CellPosition {
  int row = 0;
  int column = 0;
  bool operator==(const CellPosition&) const = default;
};

// Where a word motion from `from` stops. Right (`direction` +1) stops on
// the first character of the next word, or with `toWordEnd` on the first
// cell after the word; it goes no further than the row at the line count.
// Left (-1) stops on the first character of the word before, at (0, 0)
// at the latest.
CellPosition WordMoveTarget(const EditWindow& window, CellPosition from, int direction, bool toWordEnd);

// Moves the cursor there (committing and entering rows on the way).
void WordMove(EditorState& state, EditWindow& window, int direction, bool toWordEnd);

}  // namespace jov::editor
