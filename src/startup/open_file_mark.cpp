#include "startup/open_file_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace jov {

bool OpenFileMark::Mark(const platform::FileSystem& fs, std::string_view dosPath) {
  Release();
  if (!fs.FileExists(dosPath)) return true;
  const std::optional<std::string> host = fs.HostPath(dosPath);
  if (!host) return true;
  // Kept from the programs Jovix starts, so that the mark ends with it.
  const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !elsewhere;
  }
  fd_ = fd;
  return true;
}

void OpenFileMark::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
}

}  // namespace jov
