/*
 * Turns one input event for an edit window into a cursor move, a text edit, a scroll or a window
 * command. HandleBasicKey takes a snapshot of the view into a Keys object, handles mouse and
 * scroll bar events directly, and offers a key first to the help keys, then to the window keys,
 * then to the editing switch. The Keys methods change the window's cell grid and commit a changed
 * row before joining it, splitting a line below it or moving to another row. Such a commit can add
 * rows, so MoveTo and Enter shift their row numbers by the count it returns.
 */
#include "editor/basic_keys.h"

#include <algorithm>
#include <string>

#include "editor/colouring.h"
#include "editor/current_line.h"
#include "editor/line_edit.h"
#include "editor/view.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

constexpr uint16_t kF4 = 0x3E00;
constexpr uint16_t kF6 = 0x4000;
constexpr uint16_t kShiftF4 = 0x5700;
constexpr uint16_t kShiftF6 = 0x5900;
constexpr uint16_t kShiftF7 = 0x5A00;
constexpr int kThumbPositions = 256;

struct Keys {
  EditorState& state;
  EditWindow& window;
  // A snapshot that does not follow later changes to the window; code that needs the position
  // after a move calls GetView again.
  ViewState view;

  CellGrid& Grid() { return window.grid; }
  void Refuse() { state.tones.SignalTone(ui::kErrorTone); }

  // The cursor goes to another place; leaving its row commits it.
  void MoveTo(int row, int column) {
    if (row != view.cursorRow) {
      const int added = CommitIfDirty(state, window, view.cursorRow, false);
      // Rows added by the commit push down a target below them: going from row 5 to row 6 with 2
      // rows added lands on row 8. A target above the old row keeps its number.
      if (added > 0 && row > view.cursorRow) row += added;
      SetCursorClamped(window, row, column);
      // The row is read back because clamping may have put the cursor on another row than the one
      // asked for.
      EnterLine(state, window, GetView(window).cursorRow);
    } else {
      SetCursorClamped(window, row, column);
    }
  }

  void Type(uint8_t ch) {
    MarkLineChanged(state, window);
    view = GetView(window);
    const int row = view.cursorRow;
    const int col = view.cursorColumn;
    const int length = Grid().LineLength(row);
    const bool insert = state.settings.Value(SettingId::InsertReplace) != 0;
    // In Insert mode a full row is refused, since moving the tail right would push its last
    // character off the edge. At or past the end of the text nothing moves, so this test does not
    // apply.
    if (insert && col < length && length >= Grid().Columns()) return Refuse();
    if (insert && col < length) {
      // The tail is copied into a string because Line returns a temporary, and a view of it would
      // not outlive the statement. With "abcd" and the cursor at column 1, "bcd" is rewritten from
      // column 2 and column 1 is free for the new character.
      const std::string rest(Grid().Line(row).View().substr(static_cast<size_t>(col)));
      Grid().WriteChars(row, col + 1, rest);
    }
    // When the cursor stands past the text, the cells between become blanks; an empty cell there
    // would end the line before the new character.
    Grid().FillGap(row, col);
    Grid().SetChar(row, col, ch);
    // Typing below the last line extends the count: a character on row 9 of a 4-line window makes
    // it 10.
    window.lineCount = static_cast<int16_t>(std::max<int>(window.lineCount, row + 1));
    RecolourLine(state, window, row, false, false);
    SetCursorClamped(window, row, col + 1);
  }

  // Rewrites the row from col with the characters after it; WriteRest then clears the cell left
  // over at the end. The caller must pass a col below the row's length, because substr throws when
  // its start lies beyond the text.
  void DeleteAt(int col) {
    const int row = view.cursorRow;
    MarkLineChanged(state, window);
    const std::string rest(Grid().Line(row).View().substr(static_cast<size_t>(col + 1)));
    Grid().WriteRest(row, col, rest);
    RecolourLine(state, window, row, false, false);
  }

  void Backspace() {
    const int row = view.cursorRow;
    const int col = view.cursorColumn;
    if (col > 0) {
      // Beyond the end of the text there is nothing to remove and the cursor just steps left. With
      // 5 characters, column 5 deletes the one at column 4, while column 8 deletes nothing.
      if (col <= Grid().LineLength(row)) DeleteAt(col - 1);
      SetCursorClamped(window, row, col - 1);
    } else if (row > 0) {
      CommitIfDirty(state, window, row, false);
      JoinLines(state, window, row - 1, 0);
    }
  }

  void Delete() {
    const int row = view.cursorRow;
    const int col = view.cursorColumn;
    if (col < Grid().LineLength(row)) {
      DeleteAt(col);
    } else if (row + 1 < window.lineCount) {
      // At or past the end of the text the next row is joined on at the cursor's column; on the
      // last line nothing happens.
      CommitIfDirty(state, window, row, false);
      JoinLines(state, window, row, col);
    }
  }

  // Enter: the text after the cursor goes to a new line below, at the
  // automatic indentation. No editor command line is run from here, so
  // the line is committed as text.
  void Enter() {
    int row = view.cursorRow;
    TrimLine(window, row);
    const int length = Grid().LineLength(row);
    // Limits the split point to the text, which keeps substr in range; a cursor past the end gives
    // an empty tail.
    const int col = std::min<int>(view.cursorColumn, length);
    const std::string tail(Grid().Line(row).View().substr(static_cast<size_t>(col)));
    if (!tail.empty()) {
      MarkLineChanged(state, window);
      Grid().ClearFrom(row, col);
    }
    const int added = CommitIfDirty(state, window, row, false);
    if (added < 0) return;
    // The commit may have turned the line into several, and the new line belongs below the last of
    // them.
    row += added;
    const int dropped = InsertBlankLines(state, window, row + 1, 1);
    if (dropped < 0) return;
    // Rows dropped by the insertion move the current line up: from row 10 with 1 dropped it is row
    // 9, and the new line is row 10.
    row -= dropped;
    const int indent = AutoIndentColumn(state, window, row);
    if (!tail.empty()) Grid().WriteRest(row + 1, indent, tail);
    RecountLines(window);
    SetCursorClamped(window, row + 1, indent);
    EnterLine(state, window, row + 1);
    // Just a line that received a tail is marked changed, and not before EnterLine has made it the
    // entered row.
    if (!tail.empty()) MarkLineChanged(state, window);
    RecolourLine(state, window, row + 1, false, false);
  }

  // A click at a cell of the view (the window's mouse region).
  void Click(int viewRow, int viewColumn) { MoveTo(view.top + viewRow, view.left + viewColumn); }

  void Thumb(int position) {
    // Multiplying before dividing keeps the precision: 1000 lines at position 128 give row 500.
    const int row = static_cast<int>((static_cast<int32_t>(window.lineCount) * position) / kThumbPositions);
    CommitIfDirty(state, window, view.cursorRow, false);
    SetCursorClamped(window, row, view.cursorColumn);
  }
};

bool IsMovementKey(uint16_t key) {
  switch (key) {
    case keys::kLeft:
    case keys::kRight:
    case keys::kUp:
    case keys::kDown:
    case keys::kHome:
    case keys::kEnd:
    case keys::kPgUp:
    case keys::kPgDn:
      return true;
    default:
      return false;
  }
}

// Returns true when the key was used here, which ends its handling in HandleBasicKey.
bool HandleWindowKey(WindowManager& windows, uint16_t key) {
  switch (key) {
    case kF4:
      windows.ResizeWindow(windows.Active(), 1);
      return true;
    case kShiftF4:
      windows.ResizeWindow(windows.Active(), -1);
      return true;
    case kF6:
      windows.NextWindow();
      return true;
    case kShiftF6:
      windows.ToggleSplit();
      return true;
    case kShiftF7:
      windows.ToggleImmediateWindow();
      return true;
    default:
      return false;
  }
}

}  // namespace

void HandleBasicKey(WindowManager& windows, ManagedWindow& w, const ui::InputEvent& event) {
  Keys k{windows.State(), w.edit, GetView(w.edit)};
  const int row = k.view.cursorRow;
  const int col = k.view.cursorColumn;
  HelpKeys* help = windows.GetHelpKeys();
  switch (event.code) {
    case ui::ev::kLeftDown:
      k.Click(event.param1, event.param2);
      return;
    case ui::ev::kRightDown:
      // Help on the word clicked.
      k.Click(event.param1, event.param2);
      // ContextHelp receives the window but no position, so the click has to move the cursor
      // first.
      if (help != nullptr) help->ContextHelp(w);
      return;
    case ui::ev::kLineUp:
      ScrollBy(w.edit, -1, true);
      return;
    case ui::ev::kLineDown:
      ScrollBy(w.edit, 1, true);
      return;
    case ui::ev::kThumbMove:
      k.Thumb(event.param1);
      return;
    case ui::ev::kThumbRelease:
      windows.UpdateScrollBar();
      // During a drag Thumb just commits and places the cursor; the row it ends on is entered
      // here, on release.
      EnterLine(k.state, w.edit, GetView(w.edit).cursorRow);
      return;
    case ui::ev::kPageUp:
    case ui::ev::kPageDown:
    case ui::ev::kKey:
      break;
    default:
      return;
  }
  // Page events of the scroll bar become page keys, so they pass through the help and window keys
  // like typed ones.
  const uint16_t key = event.code == ui::ev::kPageUp     ? keys::kPgUp
                       : event.code == ui::ev::kPageDown ? keys::kPgDn
                                                         : static_cast<uint16_t>(event.param1);
  if (help != nullptr && help->HandleHelpKey(w, key)) return;
  if (HandleWindowKey(windows, key)) return;
  // The Help window's text is only read.
  if (w.edit.kind == WindowKind::Help && !IsMovementKey(key)) return;
  // Targets are not range-checked here: Left at column 0 asks for column -1 and relies on
  // SetCursorClamped.
  switch (key) {
    case keys::kLeft:
      k.MoveTo(row, col - 1);
      return;
    case keys::kRight:
      k.MoveTo(row, col + 1);
      return;
    case keys::kUp:
      k.MoveTo(row - 1, col);
      return;
    case keys::kDown:
      k.MoveTo(row + 1, col);
      return;
    case keys::kHome:
      k.MoveTo(row, 0);
      return;
    case keys::kEnd:
      k.MoveTo(row, w.edit.grid.LineLength(row));
      return;
    case keys::kPgUp:
    case keys::kPgDn: {
      const int rows = (key == keys::kPgUp ? -1 : 1) * k.view.height;
      // The commit comes before the scroll, while row still names the line being left.
      CommitIfDirty(k.state, w.edit, row, false);
      ScrollBy(w.edit, rows, false);
      EnterLine(k.state, w.edit, GetView(w.edit).cursorRow);
      return;
    }
    case keys::kEnter:
      k.Enter();
      return;
    case keys::kBackspace:
      k.Backspace();
      return;
    case keys::kDel:
      k.Delete();
      return;
    default:
      // Control codes, 0x7F and values above 0xFF are ignored, so the cast to one byte loses
      // nothing.
      if (key >= 0x20 && key <= 0xFF && key != 0x7F) k.Type(static_cast<uint8_t>(key));
      return;
  }
}

}  // namespace jov::editor
