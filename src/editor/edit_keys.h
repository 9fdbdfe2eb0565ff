#pragma once
// The key handler of the active edit window: every key and mouse event
// the main loop hands it. A key with a keyboard macro inserts the macro;
// movement keys extend the selection with Shift; the shortcut keys of the
// menus run their commands through `commands`.

#include "editor/window_manager.h"
#include "ui/events.h"
#include "ui/menu_bar.h"

namespace jov::editor {

void HandleEditKey(WindowManager& windows, ManagedWindow& w, const ui::InputEvent& event,
                   const ui::CommandHandlers& commands);

}  // namespace jov::editor
