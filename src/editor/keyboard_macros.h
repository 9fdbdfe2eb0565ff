#pragma once
// Keyboard macros: a key pressed with Ctrl or Alt that the "macros"
// section of JOV.INI names inserts its text as a macro ("\t", "\T" and
// "\c" acting as commands).

#include "editor/editor_state.h"
#include "ui/events.h"

namespace jov::editor {

// The macro of a key event, if it has one.
const Macro* MacroOfKey(const SettingsTable& settings, const ui::InputEvent& event);

// Inserts the macro of the key event; false when the key has none.
bool RunKeyboardMacro(EditorState& state, EditWindow& window, const ui::InputEvent& event);

}  // namespace jov::editor
