#pragma once
// The character bar in the interactive program: built with the editor's
// screen, F7 and the View menu item, Alt+Ins and the Edit menu's Paste
// Vexon Character, and the insertion request its choices post.

#include "editor/window_manager.h"
#include "startup/interactive_program.h"
#include "ui/events.h"

namespace jov {

// Builds the bar and shows it when ShowCharBar is on; 0, or the status
// the start-up fails with (-301 when memory is short).
int SetUpCharacterBar(InteractiveProgram& program);
void RegisterCharBarCommands(InteractiveProgram& program);
// The bar's keys in an edit window; true when the event was one of them.
bool HandleCharBarKey(InteractiveProgram& program, editor::WindowManager& windows, editor::ManagedWindow& w,
                      const ui::InputEvent& event);

}  // namespace jov
