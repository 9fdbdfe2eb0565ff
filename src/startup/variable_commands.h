#pragma once
// The Variable menu's commands that create, rename or move, open and
// delete variables of the current application. Each returns 0 when done
// and 1 when cancelled or failed (already reported).

#include "startup/interactive_program.h"

namespace jov {

int NewVariableCommand(InteractiveProgram& program);      // Alt+F2
int NameMoveVariableCommand(InteractiveProgram& program);
int OpenVariableCommand(InteractiveProgram& program);     // F2
int DeleteVariableCommand(InteractiveProgram& program);

}  // namespace jov
