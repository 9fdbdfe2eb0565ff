#pragma once
// An edit window's text side: the variable it shows, its grid and the
// line count of the text in it. The window manager adds the screen side
// (list links, rows, title, mouse region, scroll bar).

#include <cstdint>
#include <string>

#include "editor/cell_grid.h"
#include "model/application.h"

namespace jov::editor {

struct EditWindow {
  WindowKind kind = WindowKind::Variable;
  CellGrid grid;
  Variable* variable = nullptr;          // variable windows: never none while open
  Variable* previousVariable = nullptr;  // Last Viewed Variable
  int16_t lineCount = 0;
  // Lines the shown variable's text can take without a new allocation;
  // 0 when nothing is reserved.
  int16_t textCapacity = 0;
  // The current line as it was when the cursor entered it (the undo
  // point); the Help window keeps its title here.
  std::string lineAtEntry;
  bool modified = false;  // the grid differs from the variable's text
};

}  // namespace jov::editor
