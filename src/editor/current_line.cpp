#include "editor/current_line.h"

#include <string>

#include "editor/colouring.h"
#include "editor/insert_text.h"
#include "editor/line_edit.h"
#include "editor/view.h"
#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov::editor {

namespace {

// The row's characters up to its last non-empty cell (an empty cell inside
// as a blank): unlike LineToBuffer, it loses nothing of a row not trimmed
// yet, such as blanks just typed at its end.
std::string RowText(const CellGrid& grid, int row) {
  int end = grid.Columns();
  while (end > 0 && grid.Char(row, end - 1) == 0) --end;
  std::string text;
  for (int c = 0; c < end; ++c) {
    const uint8_t ch = grid.Char(row, c);
    text.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
  }
  return text;
}

bool IsLinkedLine(const EditWindow& window) {
  return window.kind == WindowKind::Variable && window.variable != nullptr && window.variable->linked != 0;
}

}  // namespace

void EnterLine(EditorState& state, EditWindow& window, int row) {
  TrimLine(window, row);
  LineToBuffer(state, window, row);
  if (window.kind != WindowKind::Help) window.lineAtEntry = state.lineBuffer;
  state.undoFlag = false;
  state.lineDirty = false;
}

int MarkLineChanged(EditorState& state, EditWindow& window) {
  state.links.ClearSelection();
  state.undoFlag = false;
  if (state.lineDirty) return 0;
  window.modified = true;
  state.lineDirty = true;
  if (state.settings.Value(SettingId::InsertReplace) == 0) return 0;

  const ViewState view = GetView(window);
  std::string line = RowText(window.grid, view.cursorRow);
  const std::string before = line;
  const int removed = CollapseCommentPadding(line, view.cursorColumn, true, state.settings.CommentAlign());
  if (line == before) return 0;
  window.grid.WriteRest(view.cursorRow, 0, line);
  state.lineBuffer = line;
  window.grid.Kit().SetCursor(window.grid.Window(), view.cursorRow, view.cursorColumn - removed);
  return removed;
}

int CommitLine(EditorState& state, EditWindow& window, int row, bool fromEnter) {
  if (state.commitGuard) return 0;
  TrimLine(window, row);
  if (IsLinkedLine(window)) return 0;

  LineToBuffer(state, window, row);
  std::string& line = state.lineBuffer;
  // A line kept as text, not an editor command line.
  if (!fromEnter && !line.empty() && line.front() == '/') line.replace(0, 1, "\\047");
  const CharOptions options{state.directChars, state.settings.IsOn(SettingId::ConvertSpecialChars)};
  TranslateText(line, true, options);
  if (state.commands != nullptr) state.commands->Convert(line, state.settings);
  const int align = state.settings.CommentAlign();
  CollapseCommentPadding(line, 0, false, align);

  const int columns = window.grid.Columns();
  if (static_cast<int>(line.size()) > columns) {
    if (window.kind != WindowKind::Variable) {
      state.messages.Report(msg::kImmediateLineTooLong);
      return msg::kImmediateLineTooLong;
    }
    // The line and a line end: inserted at column 0 of the row that
    // follows, it is broken over new rows and leaves that row as it is.
    std::string packed = line;
    packed.push_back(PackedText::kLineEnd);
    packed.push_back(PackedText::kLineEnd);
    packed.push_back(PackedText::kTextEnd);
    state.commitGuard = true;
    DeleteRange(state, window, row, 0, row + 1, 0);
    SetCursorClamped(window, row, 0);
    const int added = InsertText(state, window, packed, false);
    state.commitGuard = false;
    return added < 0 ? added : added - 1;
  }
  AlignComment(line, columns, align);
  window.grid.WriteRest(row, 0, line);
  RecolourLine(state, window, row, true, false);
  return 0;
}

int CommitIfDirty(EditorState& state, EditWindow& window, int row, bool fromEnter) {
  state.links.ClearSelection();
  if (!state.lineDirty) return 0;
  const int result = CommitLine(state, window, row, fromEnter);
  if (result >= 0) state.lineDirty = false;
  return result;
}

}  // namespace jov::editor
