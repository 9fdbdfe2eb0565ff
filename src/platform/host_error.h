#pragma once
// The DOS error number for a failed host call (internal to the platform).

#include "platform/dos_status.h"

namespace jov::platform {

// `missing` is what ENOENT means at that point: FileNotFound for the last
// component, PathNotFound for a directory on the way.
[[nodiscard]] DosStatus DosStatusOfErrno(int error, DosStatus missing = DosStatus::FileNotFound);

}  // namespace jov::platform
