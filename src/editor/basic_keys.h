#pragma once
// The edit keys that make the editor usable before its full key handling:
// typing (Insert or Replace), the cursor keys, Enter, Backspace and Delete,
// clicks and the scroll bar, and the window keys F4, Shift+F4 (Enlarge,
// Reduce), F6 (Next Window), Shift+F6 (split) and Shift+F7 (Immediate).
// The help system's keys (the window manager's HelpKeys) come first; in
// the Help window only the cursor moves.

#include "editor/window_manager.h"
#include "ui/events.h"

namespace jov::editor {

void HandleBasicKey(WindowManager& windows, ManagedWindow& w, const ui::InputEvent& event);

}  // namespace jov::editor
