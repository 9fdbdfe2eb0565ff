#pragma once
// The Search menu's commands and their keys: Find (Ctrl+F3), Find Next
// (F3), Find Selected (Shift+F3) and Change. Each returns 0 or a negative
// status for its caller to report.

#include <cstdint>
#include <functional>

#include "editor/search.h"
#include "editor/window_manager.h"
#include "ui/menu_bar.h"
#include "ui/user_interface.h"

namespace jov::editor {

constexpr uint16_t kFindKey = 0x6000;          // Ctrl+F3
constexpr uint16_t kFindNextKey = 0x3D00;      // F3
constexpr uint16_t kFindSelectedKey = 0x5600;  // Shift+F3

struct SearchCommands {
  WindowManager& windows;
  ui::UserInterface& ui;
  SearchState& search;
  std::function<void(int)> help;  // the short help of a context
};

int FindCommand(SearchCommands& c);
int FindNextCommand(SearchCommands& c);
int FindSelectedCommand(SearchCommands& c);
int ChangeCommand(SearchCommands& c);

// The menu items' handlers.
void SetSearchCommands(ui::CommandHandlers& handlers, SearchCommands& c);
// The search keys of an edit window; false for any other key. A failure
// is reported here.
bool HandleSearchKey(SearchCommands& c, uint16_t key);

}  // namespace jov::editor
