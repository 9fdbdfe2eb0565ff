#pragma once
// When the terminal goes away (SIGHUP from a closed window or a dropped
// connection, SIGTERM, or the end of the terminal's input) nothing typed
// is lost: a transfer that runs is ended (its Kermit program and its
// working files with it), the current line is committed, unsaved changes
// go to the application's recovery file, the terminal is given back and
// the program ends. The signal handler only notes the signal; the check
// that runs before every wait for input does the rest.

#include "startup/interactive_program.h"

namespace jov {

// Installs the handlers of SIGHUP and SIGTERM (no restart, so a wait for
// input ends at once) and the check on every wait of `program`'s input.
void WatchForTerminalLoss(InteractiveProgram& program);

// Whether SIGHUP or SIGTERM came: the program is ending.
bool TerminalLossNoted();

// Exit status after the terminal went away.
constexpr int kExitTerminalLost = kExitFailed;

}  // namespace jov
