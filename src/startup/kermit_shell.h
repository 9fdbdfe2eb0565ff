#pragma once
// Kermit Shell: the Kermit program named by KermitPath on the terminal,
// interactively and without arguments, then back to the screen as it was.

#include "startup/interactive_program.h"

namespace jov {

// 0, or 1 after reporting a failure (-712 when the program could not start).
int KermitShellCommand(InteractiveProgram& program);

}  // namespace jov
