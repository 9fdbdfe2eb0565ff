#pragma once
// How the menu commands of the interactive program end: the command in
// progress goes back to none, and the command's result is handed on; a
// failure is reported first, under the command's title.

#include "startup/interactive_program.h"
#include "status/messages.h"

namespace jov {

inline int CommandDone(InteractiveProgram& program, int result) {
  program.messages.SetCommandInProgress(0);
  return result;
}

inline int CommandFailed(InteractiveProgram& program, ErrorCode status) {
  program.messages.Report(status);
  return CommandDone(program, 1);
}

}  // namespace jov
