#pragma once
// The mouse wheel scrolls the edit window under the pointer, active or
// not, by three rows a step; its cursor stays in the view, as with
// Ctrl+Up and Ctrl+Down.

#include "editor/window_manager.h"

namespace jov::editor {

inline constexpr int kWheelRows = 3;

// Scrolls `w` by `rows` (negative: up). In the active window a cursor
// pushed off its row commits that row first, as leaving it by a key does.
void ScrollByWheel(WindowManager& windows, ManagedWindow& w, int rows);

}  // namespace jov::editor
