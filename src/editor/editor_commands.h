#pragma once
// The editor's own menu commands, registered for the menus and their
// shortcut keys alike: the Edit menu's commands on the text, the Window
// menu's window commands, Next Variable and Last Viewed Variable.

#include "editor/window_manager.h"
#include "ui/menu_bar.h"

namespace jov::editor {

void RegisterEditorCommands(ui::CommandHandlers& handlers, WindowManager& windows);

// Whether one of the windows shows `variable`.
bool ShownInAnyWindow(WindowManager& windows, const Variable* variable);

// Shows the next variable (by path, wrapping) that no window shows; the
// error tone outside a variable window or when there is none.
void NextVariable(WindowManager& windows);
// Shows the window's previous variable again; the error tone when there
// is none or another window shows it.
void LastViewedVariable(WindowManager& windows);

}  // namespace jov::editor
