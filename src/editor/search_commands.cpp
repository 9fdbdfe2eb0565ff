/*
 * Runs the search commands for the menu and the keys, on top of FindOccurrence and the two
 * dialogs. Find and Change offer the selection as search text, run their dialog and go on unless
 * it was cancelled. RunChanges then alternates searching and replacing: ChangeSelected inserts,
 * stores the variable and corrects the round's start, in that order, before the next search reads
 * the stored text. Negative results travel up to the caller, and HandleSearchKey reports them
 * itself.
 */
#include "editor/search_commands.h"

#include <algorithm>
#include <string>

#include "editor/insert_text.h"
#include "editor/line_edit.h"
#include "editor/search_dialogs.h"
#include "editor/selection.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "status/messages.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace jov::editor {

namespace {

constexpr int kChangedHelp = 2100;
constexpr int kConfirmHelp = 2103;
constexpr int kNotFoundHelp = 2104;

// Built anew for each dialog, so that the character options follow the current settings.
SearchDialogContext DialogContext(const SearchCommands& c) {
  const EditorState& state = c.windows.State();
  return {c.ui, CharOptions{state.directChars, state.settings.IsOn(SettingId::ConvertSpecialChars)}, c.help};
}

int Search(SearchCommands& c, bool continuing) {
  return FindOccurrence(c.windows, c.search, false, continuing, c.search.matchCase != 0,
                        c.search.scope == kSearchApplication);
}

// Gives 0 when something was found, otherwise the result of the message box.
int SearchOrTell(SearchCommands& c, int title) {
  if (Search(c, false) != 0) return 0;
  return c.ui.boxes.ShowMessage(CommandTitle(title), MessageTableText(msg::kCannotFindSearchText), kNotFoundHelp);
}

// Yes, No or Cancel for the selected occurrence, in a box clear of it.
int ConfirmChange(SearchCommands& c) {
  ManagedWindow& w = c.windows.Active();
  const ViewState v = GetView(w.edit);
  // Text begins one row below the title: with the title on row 3, the view's top at 10 and the
  // cursor on 14, the screen row is 8. On a 25-row screen the limit is 12, so row 8 gives
  // placement 1 and row 12 gives -1.
  const int screenRow = w.place.titleRow + 1 + v.cursorRow - v.top;
  const int placement = screenRow < c.ui.kit.ScreenRows() / 2 ? 1 : -1;
  int answer = c.ui.boxes.OpenMessageBox(MessageTableText(msg::kConfirmChangeTitle),
                                         MessageTableText(msg::kChangeThisOccurrence),
                                         ui::button::kYes, ui::button::kNo, ui::button::kCancel,
                                         ui::button::kHelp, kConfirmHelp, placement, 0);
  // The box runs only if it opened; a failure to open stays in the answer and reaches RunChanges
  // as a negative value.
  if (answer == 0) answer = c.ui.boxes.RunMessageBox(ui::button::kYes, false);
  c.ui.boxes.CloseMessageBox(false);
  return answer;
}

// A change before the round's start moves the start with the text after
// it, so that the round still ends where it began.
void FollowStart(SearchRound& round, const EditWindow& w, int row, int column, int linesBefore, int lengthBefore) {
  const Variable* text = w.kind == WindowKind::Variable ? w.variable : nullptr;
  // A change in another text, or at or after the start, leaves the start alone.
  if (text != round.variable || row > round.row || (row == round.row && column >= round.column)) return;
  const int added = w.lineCount - linesBefore;
  if (row < round.row) {
    round.row += added;
    return;
  }
  // On the start's own row the distance to the row's end is what stays the same. With length 20
  // and start column 12 the rest is 8; a replacement two characters longer makes the length 22 and
  // the column 14.
  const int restAfterStart = lengthBefore - round.column;
  round.row += added;
  const int length = round.row < w.grid.Rows() ? w.grid.LineLength(round.row) : 0;
  round.column = std::max(0, length - restAfterStart);
}

// Replaces the selected occurrence; false when the replacement could not
// be inserted (already reported).
bool ChangeSelected(SearchCommands& c) {
  EditorState& state = c.windows.State();
  EditWindow& w = c.windows.Active().edit;
  // A copy, because these coordinates are still needed after the delete and the insert.
  const Selection s = state.selection;
  // An occurrence that reaches the end of its row is selected up to the
  // next row; only the row's own text is replaced.
  const int end = s.endRow > s.startRow ? w.grid.Columns() : s.endColumn;
  const int linesBefore = w.lineCount;
  const int startRow = c.search.round.row;
  // Measured before the delete, since FollowStart compares it with the row after the change; a
  // start outside the grid counts as length 0.
  const int lengthBefore = startRow >= 0 && startRow < w.grid.Rows() ? w.grid.LineLength(startRow) : 0;
  DeleteRange(state, w, s.startRow, s.startColumn, s.startRow, end);
  // The row lost its trailing blanks with the occurrence at its end; the
  // blanks before the occurrence stay in front of the replacement.
  TrimLine(w, s.startRow);
  // For an occurrence at column 8 that leaves only 5 characters in its row, the gap is 3 and the
  // block starts with three blanks. When text follows the occurrence the difference is not
  // positive and no blanks are added.
  const int gap = std::max(0, s.startColumn - w.grid.LineLength(s.startRow));
  std::string block(static_cast<size_t>(gap), ' ');
  block += ReplacementLine(c.search);
  block.push_back(PackedText::kLineEnd);
  block.push_back(PackedText::kTextEnd);
  if (InsertText(state, w, block, false) < 0) return false;
  // The continuing search reads the stored text.
  if (w.kind == WindowKind::Variable && StoreVariable(state, w) < 0) return false;
  FollowStart(c.search.round, w, s.startRow, s.startColumn, linesBefore, lengthBefore);
  return true;
}

// Only the first search begins a round; the later ones continue from the cursor, which the
// selection left at the occurrence's end, so a refused occurrence is passed over.
int RunChanges(SearchCommands& c, bool confirm) {
  int count = 0;
  for (bool first = true;; first = false) {
    if (Search(c, !first) == 0) break;
    if (confirm) {
      const int answer = ConfirmChange(c);
      if (answer < 0) return answer;
      // Cancel, like a failed change, ends the loop but still shows the count so far; a negative
      // answer returns without that message.
      if (answer == ui::button::kCancel) break;
      if (answer != ui::button::kYes) continue;
    }
    if (!ChangeSelected(c)) break;
    ++count;
  }
  (void)c.ui.messages.FormatMessageInt(msg::kOccurrencesChanged, count);
  return c.ui.boxes.ShowMessage(CommandTitle(kChangeCommandTitle), c.ui.messages.Buffer().Text(), kChangedHelp);
}

}  // namespace

int FindCommand(SearchCommands& c) {
  c.ui.messages.SetCommandInProgress(kFindCommandTitle);
  // Without a selection the previous search text stays and the dialog starts with it.
  SelectionToSearchText(c.windows.State(), c.search);
  const int result = RunFindDialog(DialogContext(c), c.search);
  if (result < 0) return result;
  if (result == ui::result::kCancel) return 0;
  return SearchOrTell(c, kFindCommandTitle);
}

int FindNextCommand(SearchCommands& c) {
  // With nothing to repeat, the command becomes Find, dialog and title included.
  if (c.search.searchText.empty()) return FindCommand(c);
  c.ui.messages.SetCommandInProgress(kFindNextCommandTitle);
  return SearchOrTell(c, kFindNextCommandTitle);
}

int FindSelectedCommand(SearchCommands& c) {
  c.ui.messages.SetCommandInProgress(kFindCommandTitle);
  if (!SelectionToSearchText(c.windows.State(), c.search)) {
    c.ui.tones.SignalTone(ui::kErrorTone);
    return 0;
  }
  // These settings stay in the search state, so a later Find Next also searches the application
  // and ignores case.
  c.search.scope = kSearchApplication;
  c.search.matchCase = 0;
  // The result is dropped: an unsuccessful search shows no message here, unlike Find.
  Search(c, false);
  return 0;
}

int ChangeCommand(SearchCommands& c) {
  c.ui.messages.SetCommandInProgress(kChangeCommandTitle);
  // The help text cannot be changed.
  if (c.windows.Active().edit.kind == WindowKind::Help) {
    c.ui.tones.SignalTone(ui::kErrorTone);
    return 0;
  }
  SelectionToSearchText(c.windows.State(), c.search);
  const int result = RunChangeDialog(DialogContext(c), c.search);
  if (result < 0) return result;
  if (result == ui::result::kCancel) return 0;
  return RunChanges(c, result == kFindAndVerify);
}

// The handlers keep a reference to `c`, which must live as long as they can be called.
void SetSearchCommands(ui::CommandHandlers& handlers, SearchCommands& c) {
  const auto set = [&handlers, &c](ui::Command command, int (*run)(SearchCommands&)) {
    handlers.Set(command, [&c, run](int16_t) { return static_cast<int16_t>(run(c)); });
  };
  set(ui::Command::kFind, FindCommand);
  set(ui::Command::kFindNext, FindNextCommand);
  set(ui::Command::kFindSelected, FindSelectedCommand);
  set(ui::Command::kChange, ChangeCommand);
}

bool HandleSearchKey(SearchCommands& c, uint16_t key) {
  int (*run)(SearchCommands&) = nullptr;
  switch (key) {
    case kFindKey:
      run = FindCommand;
      break;
    case kFindNextKey:
      run = FindNextCommand;
      break;
    case kFindSelectedKey:
      run = FindSelectedCommand;
      break;
    default:
      return false;
  }
  const int result = run(c);
  // The failure is reported while the command is still marked as in progress; the mark is reset
  // only afterwards.
  if (result < 0) c.ui.messages.Report(static_cast<ErrorCode>(result));
  c.ui.messages.SetCommandInProgress(0);
  return true;
}

}  // namespace jov::editor
