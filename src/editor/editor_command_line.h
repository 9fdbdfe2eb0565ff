#pragma once
// A line starting with "/" in a variable window, ended with Enter, opens
// a new variable by the path after the "/" in that window.

#include "editor/window_manager.h"

namespace jov::editor {

constexpr const char* kVariableExistsQuestion = "Variable already exists.  Do you want to replace it?";

// Runs the command line at the cursor of `window`: an invalid path is
// reported and the line stays; an existing variable is replaced only when
// the user says Yes. The command line leaves the text.
void RunEditorCommandLine(WindowManager& windows, EditWindow& window);

}  // namespace jov::editor
