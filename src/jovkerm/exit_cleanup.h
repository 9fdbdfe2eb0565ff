#pragma once
// Files that must not outlive the program when a signal ends it (SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, or SIGINT outside transfers): the port's lock
// file and a received file still being written. The handler removes them,
// then lets the signal end the program as it would have.

#include <string>

namespace jov::jovkerm {

enum class CleanupSlot { LockFile, PartialFile };

// The handlers, before anything else takes these signals (a terminal whose
// modes were changed for a while gives them back first, then lets them
// through to these). Called again by RemoveOnSignal, it does nothing.
void InstallExitCleanup();
// Registers (or, with an empty path, clears) the file of one slot.
void RemoveOnSignal(CleanupSlot slot, const std::string& path);

}  // namespace jov::jovkerm
