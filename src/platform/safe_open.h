#pragma once
// Creating a file in a directory that others can write, such as /tmp
// (internal to the platform).

#include <string>

#include "platform/dos_status.h"

namespace jov::platform {

// Opens the host file for writing, empty, with close-on-exec. A new file is
// created exclusively (mode 0600); an existing one is used only when it is a
// plain file of this user with no other links, and it is then truncated. A
// symbolic link in its place is never followed. Returns the descriptor, or
// -1 with the reason in `status` (AccessDenied for a refused file).
int OpenForWritingSafely(const std::string& hostPath, DosStatus& status);

}  // namespace jov::platform
