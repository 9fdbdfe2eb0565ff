/*
 * Takes a file's size, modification time, device and inode from one stat call, so that two stamps
 * are equal only when all four agree; no existing file, no host path or a failed stat gives
 * nullopt.
 */
#include "startup/disk_stamp.h"

#include <sys/stat.h>

namespace jov {

std::optional<DiskStamp> StampOf(const platform::FileSystem& fs, std::string_view dosPath) {
  if (!fs.FileExists(dosPath)) return std::nullopt;
  const std::optional<std::string> host = fs.HostPath(dosPath);
  struct stat info {};
  if (!host || ::stat(host->c_str(), &info) != 0) return std::nullopt;
  DiskStamp stamp;
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  return stamp;
}

}  // namespace jov
