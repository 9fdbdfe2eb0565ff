/*
 * Moves the selected rows of an edit window sideways by one tab stop. BlockIndent commits the
 * current line, collects the new text of the rows from IndentedRow, and writes them back to the
 * grid in a second pass. IndentedRow works on strings alone and reports a row that cannot move by
 * returning no value, which ends the first pass.
 */
#include "editor/block_indent.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editor/colouring.h"
#include "editor/current_line.h"
#include "editor/line_edit.h"
#include "editor/view.h"
#include "translate/comments.h"

namespace jov::editor {

namespace {

// The scanner carries its state from one character to the next, so a single scanner must see the
// row in order from its start.
bool IsWholeComment(std::string_view line) {
  if (line.empty()) return false;
  CommentScanner scanner;
  return std::all_of(line.begin(), line.end(), [&](char c) { return scanner.ScanCommentChar(c) == 1; });
}

}  // namespace

std::optional<std::string> IndentedRow(std::string line, bool unindent, int tab, int lineLength, int commentAlign) {
  if (line.empty() || IsWholeComment(line)) return line;
  if (unindent) {
    // With a tab of 4, three blanks and an "x" are refused. A row of blanks alone passes if it is
    // at least 4 long, since find_first_not_of then returns npos, the largest value.
    if (line.size() < static_cast<size_t>(tab) || line.find_first_not_of(' ') < static_cast<size_t>(tab)) {
      return std::nullopt;
    }
    CollapseCommentPadding(line, tab + 1, false, commentAlign);
    line.erase(0, static_cast<size_t>(tab));
    AlignComment(line, lineLength, commentAlign);
    return line;
  }
  CollapseCommentPadding(line, 0, false, commentAlign);
  // Measured after the comment padding is collapsed: with a line length of 78 and a tab of 4, up
  // to 74 characters fit.
  if (static_cast<int>(line.size()) > lineLength - tab) return std::nullopt;
  // Placed within the shorter line, the comment lands at CommentAlign
  // once the blanks go in front.
  AlignComment(line, lineLength - tab, commentAlign > tab ? commentAlign - tab : 0);
  return std::string(static_cast<size_t>(tab), ' ') + line;
}

void BlockIndent(EditorState& state, EditWindow& window, bool unindent) {
  const Selection& s = state.selection;
  if (!s.Active() || s.window != &window) return;
  const int tab = std::max<int>(state.settings.TabStops(), 1);
  // The changed line goes in first; committing keeps the selection.
  state.selection.extending = true;
  const int committed = CommitIfDirty(state, window, GetView(window).cursorRow, false);
  state.selection.extending = false;
  if (committed < 0) return;
  // s is a reference, so this reads the selection as it stands after the commit.
  const int last = std::min<int>(s.endRow, window.lineCount - 1);
  std::vector<std::string> rows;
  for (int row = s.startRow; row <= last; ++row) {
    TrimLine(window, row);
    std::optional<std::string> moved = IndentedRow(std::string(window.grid.Line(row).View()), unindent, tab,
                                                   state.settings.LineLength(), state.settings.CommentAlign());
    if (!moved) return state.tones.SignalTone(ui::kErrorTone);
    rows.push_back(std::move(*moved));
  }
  for (int row = s.startRow; row <= last; ++row) {
    window.grid.WriteRest(row, 0, rows[static_cast<size_t>(row - s.startRow)]);
    TrimLine(window, row);
    RecolourLine(state, window, row, false, true);
  }
  window.modified = true;
  EnterLine(state, window, GetView(window).cursorRow);
}

}  // namespace jov::editor
