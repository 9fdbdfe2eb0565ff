#pragma once
// DOS Shell: the user's command processor on the terminal (COMSPEC when
// set, else $SHELL, else /bin/sh), then back to the screen as it was and
// to the drive and directory of before.

#include "startup/interactive_program.h"

namespace jov {

// 0, or 1 after reporting a failure (-315 when the shell could not start).
int DosShellCommand(InteractiveProgram& program);

}  // namespace jov
