/*
 * Splits a packed block into lines and lays them into the window's cells from the cursor on.
 * InsertText first cuts the text after the cursor off its row, feeds the block line by line to a
 * BlockWriter, and then sends the cut text through the same writer. The writer holds the write
 * position and opens rows as it needs them. Opening a row can drop rows at the top of the window,
 * so row numbers held across such a call are lowered by the count dropped. When the text is in
 * place, the rows written are committed from the bottom up and the cursor's row becomes the
 * current line.
 */
#include "editor/insert_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "editor/colouring.h"
#include "editor/current_line.h"
#include "editor/line_break.h"
#include "editor/line_edit.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "translate/comments.h"

namespace jov::editor {

namespace {

struct Position {
  int row = 0;
  int column = 0;
};

// The lines of a packed block.
std::vector<std::string_view> BlockLines(std::string_view packed) {
  std::vector<std::string_view> lines;
  const size_t end = packed.find(PackedText::kTextEnd);
  if (end != std::string_view::npos) packed = packed.substr(0, end);
  while (!packed.empty()) {
    const size_t nul = packed.find(PackedText::kLineEnd);
    lines.push_back(packed.substr(0, nul));
    if (nul == std::string_view::npos) break;
    packed.remove_prefix(nul + 1);
  }
  return lines;
}

// A macro command at `at`: "\t", "\T" or "\c".
bool IsMacroCommand(std::string_view line, size_t at) {
  return at + 1 < line.size() && line[at] == '\\' && (line[at + 1] == 't' || line[at + 1] == 'T' || line[at + 1] == 'c');
}

// Writes the block and the tail row by row, opening rows below as lines
// end and break.
class BlockWriter {
 public:
  BlockWriter(EditorState& state, EditWindow& window, bool asMacro, Position start)
      : state_(state), window_(window), asMacro_(asMacro), at_(start), first_(start.row) {}

  // Writes one line of the block (or the tail); `moreOnRow` says text
  // follows it on its row.
  ErrorCode WriteLine(std::string_view line, bool moreOnRow) {
    size_t pos = 0;
    while (pos < line.size()) {
      if (asMacro_ && IsMacroCommand(line, pos)) {
        RunMacroCommand(line[pos + 1]);
        pos += 2;
        continue;
      }
      size_t end = pos;
      while (end < line.size() && !(asMacro_ && IsMacroCommand(line, end))) ++end;
      const std::string_view piece = line.substr(pos, end - pos);
      // Text that something follows must leave one cell free, so that a "\" can still be written
      // if the follower does not fit. The last text on a row may fill it completely.
      const bool followed = end < line.size() || moreOnRow;
      const int room = Columns() - at_.column - (followed ? 1 : 0);
      if (static_cast<int>(piece.size()) <= room) {
        Write(piece);
        pos = end;
        continue;
      }
      // With 80 columns, at column 70, 20 plain characters do not fit in the 10 cells left: 9 are
      // taken, the "\" lands in column 79 and the other 11 go on in the next row.
      const int taken = BreakLength(piece, Columns() - at_.column);
      Write(piece.substr(0, static_cast<size_t>(taken)));
      Write("\\");
      pos += static_cast<size_t>(taken);
      const ErrorCode opened = NewRow();
      if (opened != kOk) return opened;
    }
    return kOk;
  }

  ErrorCode NewRow() {
    const int dropped = InsertBlankLines(state_, window_, at_.row + 1, 1);
    if (dropped < 0) return dropped;
    // Dropped rows shift what is left upwards, so the write position, the first row and the mark
    // move with it. At row 12 with 3 rows dropped, writing goes on from row 9 and the new row is
    // 10.
    at_.row -= dropped;
    first_ = std::max(first_ - dropped, 0);
    if (mark_) mark_->row -= dropped;
    ++added_;
    int indent = asMacro_ ? AutoIndentColumn(state_, window_, at_.row) : 0;
    // A row must keep room for text and a break.
    if (indent > Columns() - 6) indent = 0;
    ++at_.row;
    at_.column = indent;
    return kOk;
  }

  Position At() const { return at_; }
  Position Final() const { return mark_.value_or(at_); }
  void SetFinal(Position p) { mark_ = p; }
  int First() const { return first_; }
  int Added() const { return added_; }

 private:
  int Columns() const { return window_.grid.Columns(); }

  // Tab commands move the column without writing, so the gap before it is filled first: an empty
  // cell would end the line there when it is read back.
  void Write(std::string_view text) {
    if (text.empty()) return;
    window_.grid.FillGap(at_.row, at_.column);
    window_.grid.WriteChars(at_.row, at_.column, text);
    at_.column += static_cast<int>(text.size());
    window_.lineCount = static_cast<int16_t>(std::max<int>(window_.lineCount, at_.row + 1));
  }

  void RunMacroCommand(char command) {
    // At least 1, because the stop width is a divisor below. With stops every 4 columns, "\t" goes
    // from 5 to 8, and "\T" from 5 to 4 and from 4 to 0.
    const int stops = std::max<int>(state_.settings.TabStops(), 1);
    const int x = at_.column;
    if (command == 't') {
      at_.column = std::min((x / stops + 1) * stops, Columns() - 1);
    } else if (command == 'T') {
      at_.column = x == 0 ? 0 : ((x - 1) / stops) * stops;
    } else {
      mark_ = at_;
    }
  }

  EditorState& state_;
  EditWindow& window_;
  bool asMacro_;
  Position at_;
  int first_;
  std::optional<Position> mark_;
  int added_ = 0;
};

}  // namespace

int InsertText(EditorState& state, EditWindow& window, std::string_view packed, bool asMacro) {
  if (packed.empty() || packed.front() == PackedText::kTextEnd) return 0;
  if (window.kind == WindowKind::Help) {
    state.tones.SignalTone(ui::kErrorTone);
    return 0;
  }
  const ViewState view = GetView(window);
  Position start{view.cursorRow, view.cursorColumn};
  const int dropped = EnsureRows(state, window, start.row + 1);
  if (dropped < 0) return dropped;
  start.row -= dropped;
  // Trimmed before it is read, since the line buffer takes the row only up to its first empty
  // cell.
  TrimLine(window, start.row);
  LineToBuffer(state, window, start.row);
  const int length = static_cast<int>(state.lineBuffer.size());
  const bool insideLine = start.column < length;
  // A cursor beyond the end of the text inserts at the end: at column 30 of a 12-character line
  // the block starts at column 12 and there is no tail.
  start.column = std::min(start.column, length);
  std::string tail = state.lineBuffer.substr(static_cast<size_t>(start.column));
  window.grid.ClearFrom(start.row, start.column);

  const std::vector<std::string_view> lines = BlockLines(packed);
  BlockWriter writer(state, window, asMacro, start);
  ErrorCode status = kOk;
  for (size_t i = 0; i < lines.size() && status == kOk; ++i) {
    const bool last = i + 1 == lines.size();
    status = writer.WriteLine(lines[i], last && !tail.empty());
    if (!last && status == kOk) status = writer.NewRow();
  }
  const Position afterBlock = writer.Final();
  const bool endedWithBreak = lines.size() > 1 && lines.back().empty();
  // Whole lines put in at column 0 push the old line down as it was, so it needs new colours but
  // no commit and no change mark.
  const bool oldLineUnchanged = endedWithBreak && start.column == 0 && writer.At().column == 0;
  if (status == kOk && insideLine) {
    if (!(start.column == 0 && writer.At().column == 0)) {
      CollapseCommentPadding(tail, 0, false, state.settings.CommentAlign());
    }
    // Fixes the cursor between block and tail, or at the "\c" mark. As the mark, the position also
    // follows rows dropped while the tail is being broken.
    writer.SetFinal(afterBlock);
    status = writer.WriteLine(tail, false);
  } else if (insideLine) {
    // A block cut short by a failure still keeps the rest of the line it
    // went into; the failure is the one reported.
    (void)writer.WriteLine(tail, false);
  }

  Position cursor = writer.Final();
  const int lastRow = writer.At().row;
  if (window.kind != WindowKind::Immediate) {
    // Upwards, because a commit may add rows below its own and would shift rows still waiting
    // there. The cursor moves down by the rows that grow above it. The last row is left
    // uncommitted while the cursor is on it.
    for (int row = lastRow; row >= writer.First(); --row) {
      if (row == lastRow && row == cursor.row) continue;
      if (row == lastRow && oldLineUnchanged) {
        RecolourLine(state, window, row, false, false);
        continue;
      }
      const int grown = CommitLine(state, window, row, false);
      if (grown > 0 && row < cursor.row) cursor.row += grown;
    }
  }
  SetCursorClamped(window, cursor.row, cursor.column);
  ScrollToCursor(window);
  if (writer.Added() > 0) EnterLine(state, window, cursor.row);
  if (lastRow == cursor.row && !oldLineUnchanged) MarkLineChanged(state, window);
  RecountLines(window);
  if (status != kOk) return status;
  return writer.Added();
}

}  // namespace jov::editor
