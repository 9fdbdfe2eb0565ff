#pragma once
// The two ways the interactive program ends: the Exit command (File menu,
// Ctrl+F8), which asks about unsaved changes and writes the settings, and
// the forced exit from the insufficient-memory box, which does neither.

#include "startup/interactive_program.h"

namespace jov {

// When the current application has unsaved changes, asks whether to save
// it: Yes saves as Save does (and cancels when that fails), No goes on
// without saving, Cancel cancels. 0 to go on, 1 to cancel.
int CheckUnsavedChanges(InteractiveProgram& program);

// Exit. Returns 1 when the user cancelled; otherwise the program ends:
// the normal exit leaves the main loop (exitRequested), the immediate one
// ends the process at once with the terminal given back.
int ExitProgram(InteractiveProgram& program, bool immediate);

}  // namespace jov
