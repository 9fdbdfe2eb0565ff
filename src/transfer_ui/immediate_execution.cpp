/*
 * Runs one line of the Immediate window on the calculator and inserts the answer below it.
 * ExecuteImmediateLine commits the edit, moves an older line to the end, puts the cursor on the
 * row after the command and only then executes, because ShowAnswer inserts at that cursor.
 * EnsureRows may drop rows to make room, so row numbers held across a call to it are lowered by
 * the count it returns.
 */
#include "transfer_ui/immediate_execution.h"

#include <algorithm>
#include <string>

#include "editor/current_line.h"
#include "editor/insert_text.h"
#include "editor/line_edit.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "transfer_ui/progress_window.h"
#include "transfer_ui/retry_note.h"

namespace jov::transfer_ui {
namespace {

constexpr const char* kExecutingText = "Executing Vexon commands";
constexpr const char* kGettingStackText = "Getting Vexon stack";
constexpr const char* kExecutingStatus = "Executing Vexon commands.  To cancel, press Ctrl+C, Q, Enter.";
constexpr const char* kGettingStackStatus = "Getting Vexon stack.  To cancel, press Ctrl+C, Q, Enter.";

std::string LineText(const editor::EditWindow& w, int row) { return std::string(w.grid.Line(row).View()); }

// Clears the row first, or a shorter text would leave the tail of the old one standing.
void WriteLine(editor::EditWindow& w, int row, std::string_view text) {
  w.grid.ClearFrom(row, 0);
  w.grid.WriteChars(row, 0, text);
}

// Older command lines stay as they were: an Enter on one runs its text as
// a new last line. Returns the row the command now stands on.
int MoveToLastLine(editor::EditorState& state, editor::EditWindow& w, int line, const std::string& beforeEdit,
                   bool edited) {
  // The last line, or a row past it, runs where it stands. Otherwise, with 10 lines and `line` 3,
  // room for 11 is asked for; if 2 rows are dropped, the old line is now row 1.
  if (line >= w.lineCount - 1) return line;
  const std::string text = LineText(w, line);
  const int dropped = editor::EnsureRows(state, w, w.lineCount + 1);
  if (dropped < 0) return -1;
  line -= dropped;
  // A negative row means the old line was itself dropped, so there is nothing to restore.
  if (edited && line >= 0) WriteLine(w, line, beforeEdit);
  const int last = w.lineCount;
  WriteLine(w, last, text);
  editor::RecountLines(w);
  return last;
}

// An empty command only fetches the stack, and the texts say so. While a translation is pending
// the run gets a progress window, which must stay in scope until ExecuteImmediate returns;
// otherwise the status line is enough, flushed so that it shows before the run.
ErrorCode Execute(TransferScreen& t, const std::string& command, PackedText& answer, int16_t& retries) {
  const std::string base = t.windows.CurrentApplication().filePath;
  if (t.immediate.translationPending) {
    ProgressWindow progress(t, command.empty() ? kGettingStackText : kExecutingText, true);
    if (progress.Status() < 0) return static_cast<ErrorCode>(progress.Status());
    return ExecuteImmediate(t.context, t.immediate, base, command, answer, retries);
  }
  t.ui.status.SetStatusText(command.empty() ? kGettingStackStatus : kExecutingStatus, ui::kStatusMessage);
  t.ui.kit.Flush();
  return ExecuteImmediate(t.context, t.immediate, base, command, answer, retries);
}

ErrorCode ShowAnswer(TransferScreen& t, editor::EditWindow& w, const PackedText& answer, int16_t retries) {
  // A note that fails is reported here and not returned, so the answer is still inserted.
  if (const int noted = NoteRetries(t.ui, *t.context.settings, retries); noted < 0) {
    t.ui.messages.Report(static_cast<ErrorCode>(noted));
  }
  editor::EditorState& state = t.windows.State();
  if (answer.HasText() && editor::InsertText(state, w, answer.Bytes(), false) < 0) return 0;
  if (editor::EnsureRows(state, w, w.lineCount + 1) < 0) return 0;
  editor::SetCursorClamped(w, w.lineCount, 0);
  editor::EnterLine(state, w, w.lineCount);
  editor::ScrollToCursor(w);
  return 0;
}

}  // namespace

ErrorCode ExecuteImmediateLine(TransferScreen& t, int line) {
  editor::EditorState& state = t.windows.State();
  editor::EditWindow& w = t.windows.Active().edit;
  // The text at entry and the dirty flag are read before the commit, as MoveToLastLine needs their
  // state from before it.
  const std::string beforeEdit = w.lineAtEntry;
  const bool edited = state.lineDirty;
  if (editor::CommitIfDirty(state, w, line, true) < 0) return 0;
  line = MoveToLastLine(state, w, line, beforeEdit, edited);
  if (line < 0) return 0;
  std::string command = LineText(w, line);
  // For a line of blanks find_first_not_of gives npos, which min cuts to the length, so the
  // command becomes empty.
  command.erase(0, std::min(command.find_first_not_of(' '), command.size()));
  // With 8 lines a command puts the cursor on row 8, the first free one, and an empty line puts it
  // on row 9.
  const int cursorRow = w.lineCount + (command.empty() ? 1 : 0);
  const int dropped = editor::EnsureRows(state, w, cursorRow + 1);
  if (dropped < 0) return 0;
  // An empty command line stays as a line of its own above the stack.
  w.lineCount = static_cast<int16_t>(std::max<int>(w.lineCount, cursorRow - dropped));
  editor::SetCursorClamped(w, cursorRow - dropped, 0);
  editor::EnterLine(state, w, cursorRow - dropped);

  t.ui.messages.SetCommandInProgress(kImmediateTitle);
  PackedText answer;
  int16_t retries = 0;
  const ErrorCode rc = Execute(t, command, answer, retries);
  const ErrorCode shown = rc == 0 ? ShowAnswer(t, w, answer, retries) : rc;
  // After an error the title stays set for the caller's report.
  if (shown == 0) t.ui.messages.SetCommandInProgress(0);
  t.ui.status.SetStatusText(editor::kEditStatusText, ui::kStatusDefault);
  return shown;
}

}  // namespace jov::transfer_ui
