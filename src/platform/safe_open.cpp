/*
 * Opens a host file for writing in steps: exclusive creation first, then, if the name exists, an
 * open that leaves the content alone until the file has passed its checks.
 */
#include "platform/safe_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_error.h"

namespace jov::platform {

int OpenForWritingSafely(const std::string& hostPath, DosStatus& status) {
  // A file removed between the two opens is simply created on the next try.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      status = DosStatus::Ok;
      return fd;
    }
    if (errno != EEXIST) {
      status = DosStatusOfErrno(errno, DosStatus::PathNotFound);
      return -1;
    }
    // O_NONBLOCK: a planted pipe must not hang the open.
    fd = ::open(hostPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      status = (errno == ELOOP || errno == ENXIO) ? DosStatus::AccessDenied : DosStatusOfErrno(errno);
      return -1;
    }
    struct stat st {};
    // The checks look at the open descriptor and not at the path, so the file checked is the one
    // truncated below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1) {
      ::close(fd);
      status = DosStatus::AccessDenied;
      return -1;
    }
    // Setting the flags to 0 takes O_NONBLOCK off again. The error number is saved because close
    // can change it.
    if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
      const int error = errno;
      ::close(fd);
      status = DosStatusOfErrno(error);
      return -1;
    }
    status = DosStatus::Ok;
    return fd;
  }
  status = DosStatus::AccessDenied;
  return -1;
}

}  // namespace jov::platform
