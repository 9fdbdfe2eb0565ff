/*
 * Finds an occurrence of the search text and selects it in a window that shows it. FindOccurrence
 * settles the starting point, lets WalkTexts look for a hit, and passes it through ShowHitVariable
 * to SelectHit. ShowHitVariable may change the active window or its variable, so SelectHit fetches
 * the active window anew. The round kept in SearchState links a new search with the continuing
 * ones after it.
 */
#include "editor/search.h"

#include <vector>

#include "editor/current_line.h"
#include "editor/selection.h"
#include "editor/text_buffer.h"
#include "editor/view.h"

namespace jov::editor {

namespace {

// Windows of other kinds are passed over; null tells the caller to load the variable into the
// active window instead.
ManagedWindow* WindowShowing(WindowManager& windows, const Variable* variable) {
  for (size_t i = 0; i < windows.WindowCount(); ++i) {
    ManagedWindow& w = windows.WindowAt(i);
    if (w.edit.kind == WindowKind::Variable && w.edit.variable == variable) return &w;
  }
  return nullptr;
}

// Brings the hit's variable into the active window; false when it cannot
// be shown (LoadVariable has said why).
bool ShowHitVariable(WindowManager& windows, SearchState& search, const SearchHit& hit) {
  EditWindow& active = windows.Active().edit;
  if (hit.variable == nullptr || active.variable == hit.variable) return true;
  if (ManagedWindow* other = WindowShowing(windows, hit.variable)) {
    windows.Focus(*other);
    return true;
  }
  // An empty variable leaves the application with the window: a round that
  // began in it begins again at the top of the variable found (the texts
  // between have no occurrence).
  if (search.round.variable == active.variable && active.lineCount == 0) {
    search.round = SearchRound{hit.variable, 0, 0, false};
  }
  return LoadVariable(windows.State(), active, hit.variable) == kOk;
}

void SelectHit(WindowManager& windows, const SearchHit& hit) {
  EditorState& state = windows.State();
  EditWindow& w = windows.Active().edit;
  const int cursorRow = GetView(w).cursorRow;
  // On the cursor's own row nothing needs committing or entering; otherwise the old row is
  // committed before the cursor leaves it.
  if (cursorRow != hit.row) {
    CommitIfDirty(state, w, cursorRow, false);
    SetCursorClamped(w, hit.row, hit.match.start);
    EnterLine(state, w, hit.row);
  }
  SelectionAnchor(state, w, hit.row, hit.match.start);
  // No column lies past the grid's last one: with 80 columns, a match from 75 to 80 is selected up
  // to column 0 of the next row. ChangeSelected recognises this form by its endRow.
  if (hit.match.end >= w.grid.Columns()) {
    SelectionExtend(state, w, hit.row + 1, 0);
    EnterLine(state, w, GetView(w).cursorRow);
  } else {
    SelectionExtend(state, w, hit.row, hit.match.end);
  }
  ScrollToCursor(w);
  // The status line and the scroll bar follow the cursor to the end.
  state.links.ShowCursorState(w);
}

}  // namespace

int FindOccurrence(WindowManager& windows, SearchState& search, bool fromTop, bool continuing, bool matchCase,
                   bool wholeApplication) {
  EditorState& state = windows.State();
  // Read before the selection is cleared, because the starting column depends on it.
  const bool hadSelection = state.selection.Active();
  SelectionClear(state);
  if (!continuing) windows.StoreAllWindows();
  const std::optional<SearchPattern> pattern = PreparePattern(search.searchText);
  if (!pattern) return 0;

  EditWindow& w = windows.Active().edit;
  Variable* text = w.kind == WindowKind::Variable ? w.variable : nullptr;
  const ViewState view = GetView(w);
  const int row = fromTop ? 0 : view.cursorRow;
  // With the cursor at column 5, a new search without a selection starts at 6; after a selection,
  // or when continuing, it starts at 5.
  const int column = fromTop ? 0 : view.cursorColumn + (!hadSelection && !continuing ? 1 : 0);
  if (!continuing) search.round = SearchRound{text, row, column, false};

  // The views handed out for a null variable point into these strings, so they live outside the
  // lambda and must outlast the walk.
  std::vector<std::string> ownRows;
  auto lines = [&](Variable* v) {
    if (v != nullptr) return PackedLines(v->text);
    ownRows.clear();
    for (int r = 0; r < w.lineCount; ++r) ownRows.emplace_back(w.grid.Line(r).View());
    return std::vector<std::string_view>(ownRows.begin(), ownRows.end());
  };
  // A window without a variable is searched alone, even when the whole application was asked for.
  const SearchTexts texts =
      wholeApplication && text != nullptr ? ApplicationTexts(*state.application, lines) : OneText(lines);
  const std::optional<SearchHit> hit = WalkTexts(text, row, column, *pattern, matchCase, search.round, texts);
  if (!hit || !ShowHitVariable(windows, search, *hit)) return 0;
  SelectHit(windows, *hit);
  return 1;
}

std::string_view ReplacementLine(const SearchState& search) {
  for (std::string_view line : search.replacement) return line;
  return {};
}

bool SelectionToSearchText(const EditorState& state, SearchState& search) {
  if (!state.selection.Active()) return false;
  search.searchText = SelectionFirstRowText(state).substr(0, kMaxSearchText);
  return true;
}

int ShowRejectedText(WindowManager& windows, SearchState& search, std::string_view rejected) {
  if (rejected.empty()) return 0;
  search.searchText = std::string(rejected.substr(0, kMaxSearchText));
  EditorState& state = windows.State();
  EditWindow& w = windows.Active().edit;
  const int cursorRow = GetView(w).cursorRow;
  CommitIfDirty(state, w, cursorRow, false);
  // The cursor goes to the top only after its row was committed; row 0 needs no entering when the
  // cursor was already on it.
  SetCursorClamped(w, 0, 0);
  if (cursorRow != 0) EnterLine(state, w, 0);
  return FindOccurrence(windows, search, true, false, true, false);
}

}  // namespace jov::editor
