/*
 * Finds word boundaries by walking the grid cell by cell, treating the rows as one continuous run.
 * WordMoveTarget only computes the position from a CellWalk; WordMove reads the cursor from the
 * view and passes the result to MoveCursorTo.
 */
#include "editor/word_motion.h"

#include "editor/cursor_move.h"
#include "editor/view.h"

namespace jov::editor {

namespace {

class CellWalk {
 public:
  CellWalk(const EditWindow& window, CellPosition at) : window_(window), at_(at) {}

  CellPosition At() const { return at_; }
  bool AtTextEnd() const { return at_.row >= window_.lineCount; }
  bool OnWord() const { return IsWord(at_); }
  // Looks across the row edge, so a word that fills the last column continues in column 0 of the
  // next row.
  bool AfterWord() const {
    CellPosition before = at_;
    return StepBack(before) && IsWord(before);
  }
  void Forward() {
    if (++at_.column >= window_.grid.Columns()) {
      at_.column = 0;
      ++at_.row;
    }
  }
  bool Back() { return StepBack(at_); }

 private:
  bool IsWord(CellPosition p) const {
    if (p.row >= window_.lineCount || p.row >= window_.grid.Rows()) return false;
    const uint8_t ch = window_.grid.Char(p.row, p.column);
    // A zero cell counts as blank.
    return ch != 0 && ch != ' ';
  }
  bool StepBack(CellPosition& p) const {
    // At the first cell the position stays unchanged and false ends the backward loops.
    if (p.row == 0 && p.column == 0) return false;
    if (--p.column < 0) {
      p.column = window_.grid.Columns() - 1;
      --p.row;
    }
    return true;
  }

  const EditWindow& window_;
  CellPosition at_;
};

}  // namespace

CellPosition WordMoveTarget(const EditWindow& window, CellPosition from, int direction, bool toWordEnd) {
  if (from.row > window.lineCount) from = {window.lineCount, 0};
  CellWalk walk(window, from);
  if (direction > 0) {
    // Chooses what the first loop skips. In "ab cd" from column 0, the next word skips ab and then
    // the blank, stopping at 3; with `toWordEnd` there are no blanks to skip and the second loop
    // stops at 2.
    const bool firstWord = !toWordEnd;
    while (!walk.AtTextEnd() && walk.OnWord() == firstWord) walk.Forward();
    while (!walk.AtTextEnd() && walk.OnWord() != firstWord) walk.Forward();
    if (walk.AtTextEnd()) return {window.lineCount, 0};
    return walk.At();
  }
  // Stepping off the current cell first lets a cursor already on a word's first character reach
  // the word before.
  if (!walk.Back()) return walk.At();
  while (!walk.OnWord() && walk.Back()) {
  }
  while (walk.OnWord() && walk.AfterWord()) walk.Back();
  return walk.At();
}

void WordMove(EditorState& state, EditWindow& window, int direction, bool toWordEnd) {
  const ViewState v = GetView(window);
  const CellPosition to = WordMoveTarget(window, {v.cursorRow, v.cursorColumn}, direction, toWordEnd);
  MoveCursorTo(state, window, to.row, to.column);
}

}  // namespace jov::editor
