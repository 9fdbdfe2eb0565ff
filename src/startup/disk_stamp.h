#pragma once
// What Jovix last saw of the application file on the disk (its size, its
// modification time and the file itself), so that Save notices when
// another program changed the file since it was read or saved.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos_fs.h"

namespace jov {

struct DiskStamp {
  uint64_t size = 0;
  int64_t modifiedNanoseconds = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const DiskStamp&) const = default;
};

// nullopt when the path names no existing file.
std::optional<DiskStamp> StampOf(const platform::FileSystem& fs, std::string_view dosPath);

}  // namespace jov
