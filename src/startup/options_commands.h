#pragma once
// The Options menu's commands on the menu bar.

#include "startup/interactive_program.h"

namespace jov {

void RegisterOptionsCommands(InteractiveProgram& program);

}  // namespace jov
