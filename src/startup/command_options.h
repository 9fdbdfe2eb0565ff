#pragma once
// The command options: one operation without the screen, its result the
// exit status; every report goes to standard error.

#include "startup/process_entry.h"
#include "startup/session.h"

namespace jov {

int RunCommandOption(Session& session);

}  // namespace jov
