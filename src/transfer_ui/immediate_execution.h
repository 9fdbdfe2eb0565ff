#pragma once
// Enter in the Immediate window: the line runs on the calculator and its
// answer, the stack display, is inserted below it. An older line that was
// edited is run as a new last line, and keeps its own text.

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

// Executes line `line` of the active window (the Immediate window). 0, or
// a negative status for the caller to report; a failed commit (-504, one
// line too long) has been reported already and nothing ran.
[[nodiscard]] ErrorCode ExecuteImmediateLine(TransferScreen& t, int line);

}  // namespace jov::transfer_ui
