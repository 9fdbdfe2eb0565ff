#pragma once
// The interactive start-up: the screen, the editor and the menu bar in
// their order, the application named on the command line, then the main
// loop until Exit. Returns the exit status.

#include "startup/session.h"

namespace jov {

int RunInteractive(Session& session);

}  // namespace jov
