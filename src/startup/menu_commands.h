#pragma once
// The menu bar of the interactive program: the commands this version has,
// each with its check mark where it has one; the others say that they are
// not available.

#include "startup/interactive_program.h"

namespace jov {

// Builds the menu bar with the Alt+letter macro keys of the settings and
// shows it. 0, or the kit's negative code.
int SetUpMenuBar(InteractiveProgram& program);

}  // namespace jov
