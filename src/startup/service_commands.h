#pragma once
// The menu handlers of DOS Shell, About, Print and Custom Editor.

#include "startup/interactive_program.h"

namespace jov {

void RegisterServiceCommands(InteractiveProgram& program);

}  // namespace jov
