/*
 * Reduces errno values to the smaller set of DOS errors; several share one status, and an unlisted
 * one becomes GeneralFailure.
 */
#include "platform/host_error.h"

#include <cerrno>

namespace jov::platform {

DosStatus DosStatusOfErrno(int error, DosStatus missing) {
  switch (error) {
    case 0:
      return DosStatus::Ok;
    case ENOENT:
      return missing;
    // These are faults of the path itself, so `missing` plays no part.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosStatus::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
      return DosStatus::AccessDenied;
    case EEXIST:
      return DosStatus::FileExists;
    case EMFILE:
    case ENFILE:
      return DosStatus::TooManyOpenFiles;
    case ENOMEM:
      return DosStatus::InsufficientMemory;
    case EROFS:
      return DosStatus::WriteProtect;
    case EXDEV:
      return DosStatus::NotSameDevice;
    case ENOSPC:
    case EDQUOT:
    // EFBIG is a limit on file size, not a full disk, but the write falls short just the same.
    case EFBIG:
      return DosStatus::DiskFull;
    case EBADF:
      return DosStatus::InvalidHandle;
    case ENXIO:
    case ENODEV:
      return DosStatus::NotReady;
    default:
      return DosStatus::GeneralFailure;
  }
}

}  // namespace jov::platform
