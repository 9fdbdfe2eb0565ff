#pragma once
// The Find and Change dialogs over the search state. What the user typed
// takes the stored form of the editor's text (escapes canonical, typed
// digraphs converted) before it is kept, so that it matches the text as
// stored.

#include <functional>

#include "editor/search.h"
#include "translate/calc_chars.h"
#include "ui/user_interface.h"

namespace jov::editor {

// The commands' titles (the command in progress).
constexpr int kFindCommandTitle = 12;
constexpr int kFindNextCommandTitle = 13;
constexpr int kChangeCommandTitle = 14;

// Results of the Change dialog's buttons.
constexpr int kFindAndVerify = 7;
constexpr int kChangeAll = 8;

struct SearchDialogContext {
  ui::UserInterface& ui;
  CharOptions options;              // how typed text is converted
  std::function<void(int)> help;    // the short help of a context
};

// 1 Cancel (the state is left as it was), 3 OK, or -301.
int RunFindDialog(const SearchDialogContext& context, SearchState& search);
// 1 Cancel, kFindAndVerify, kChangeAll, or -301.
int RunChangeDialog(const SearchDialogContext& context, SearchState& search);

}  // namespace jov::editor
