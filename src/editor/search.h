#pragma once
// The search over the application's stored texts: the search state kept
// while the program runs, and the engine the search commands and the send
// commands use. A search stores all windows first, walks the variables (or
// the current window's text only) from the cursor, and selects the
// occurrence it finds in the window that shows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/search_walk.h"
#include "editor/window_manager.h"
#include "model/packed_text.h"

namespace jov::editor {

constexpr size_t kMaxSearchText = 100;
constexpr int16_t kSearchCurrentWindow = 0;
constexpr int16_t kSearchApplication = 1;

struct SearchState {
  std::string searchText;   // "\w" stands for white space
  PackedText replacement;   // one line
  int16_t matchCase = 0;
  int16_t scope = kSearchApplication;
  SearchRound round;        // where the current search began
};

// The replacement's text; empty when none was entered yet.
std::string_view ReplacementLine(const SearchState& search);

// 1 when an occurrence was found and selected (the cursor at its end), 0
// when there is none or the variable holding it cannot be shown. With
// `continuing` the search goes on from the cursor in the round begun by the
// last search that was not continuing; otherwise it begins a new round, at
// the top with `fromTop`, else one column after the cursor when nothing
// is selected (a selected occurrence is not found again). A window without
// a variable is searched in its own rows only.
int FindOccurrence(WindowManager& windows, SearchState& search, bool fromTop, bool continuing, bool matchCase,
                   bool wholeApplication);

// The selection's first row part (at most 100 characters) becomes the
// search text; false without a selection.
bool SelectionToSearchText(const EditorState& state, SearchState& search);

// Selects the first occurrence of a text the calculator rejected in the
// active window's text (matching case, from its top); it becomes the
// search text, so that Find Next finds the others. 1 found, 0 not.
int ShowRejectedText(WindowManager& windows, SearchState& search, std::string_view rejected);

}  // namespace jov::editor
