#pragma once
// The transfers of the interactive program: their state over the session
// and the editor, the Transfer menu's handlers, and the keys that run them
// from an edit window.

#include <cstdint>

#include "startup/interactive_program.h"

namespace jov {

// Makes the transfers' state and registers the menu handlers; before the
// menu bar is built.
void SetUpTransfers(InteractiveProgram& program);

// F5, Shift+F5 and Ctrl+F5 run the sends; Enter in the Immediate window
// executes its line. False for any other key. A failure is reported here.
bool HandleTransferKey(InteractiveProgram& program, editor::ManagedWindow& w, uint16_t key);

}  // namespace jov
