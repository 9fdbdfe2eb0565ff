#pragma once
// The transfers of the interactive program: their state over the session
// and the editor, the Transfer menu's handlers (their shortcut keys run
// them too), and Enter in the Immediate window.

#include <cstdint>

#include "startup/interactive_program.h"

namespace jov {

// Makes the transfers' state and registers the menu handlers; before the
// menu bar is built.
void SetUpTransfers(InteractiveProgram& program);

// Enter in the Immediate window executes its line; false for any other key
// or window. A failure is reported here.
bool HandleImmediateEnter(InteractiveProgram& program, editor::ManagedWindow& w, uint16_t key);

}  // namespace jov
