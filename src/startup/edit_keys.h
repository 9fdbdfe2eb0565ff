#pragma once
// The events of the active edit window as the interactive program handles
// them: the menu bar (Alt, F10, an Alt+letter that is no macro), then the
// editor's key handler, which runs the commands of the shortcut keys
// through the program's command handlers.

#include "editor/editor_loop.h"
#include "startup/interactive_program.h"

namespace jov {

editor::EventHandler MakeEditKeyHandler(InteractiveProgram& program);

// Runs the menu bar from the event that opened it and reports what the
// chosen command returned as a failure.
void RunMenuBar(InteractiveProgram& program, const ui::InputEvent& opening);

}  // namespace jov
