#pragma once
// The File menu's commands that bring a file into the current application:
// Merge (As Text into the active window, or one variable of another
// application file) and Link (the active variable becomes a link to a PC
// file). 0 when done, 1 when cancelled or failed (already reported).

#include "startup/interactive_program.h"

namespace jov {

int MergeCommand(InteractiveProgram& program);
int LinkCommand(InteractiveProgram& program);

}  // namespace jov
