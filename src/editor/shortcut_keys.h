#pragma once
// The function keys and shortcut keys the menus show, each running its
// menu command through the command handlers, so that a command's owner
// registers it once for both.

#include <cstdint>
#include <optional>

#include "editor/window_manager.h"
#include "ui/menu_bar.h"

namespace jov::editor {

// The menu command of a shortcut key, if it has one.
std::optional<ui::Command> ShortcutCommand(uint16_t key);

// Runs `command` with its menu item's argument (a check item gets its
// flag's new value). A failure it returns is reported; a command without
// a handler sounds the error tone.
void RunShortcutCommand(WindowManager& windows, const ui::CommandHandlers& handlers, ui::Command command);

}  // namespace jov::editor
