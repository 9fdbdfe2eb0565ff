#pragma once
// The application file a Jovix has open is marked with an advisory lock on
// the host file, so that a second Jovix opening the same file (by any of
// its names) can warn that the two copies may overwrite each other.

#include <string_view>

#include "platform/dos_fs.h"

namespace jov {

class OpenFileMark {
 public:
  OpenFileMark() = default;
  ~OpenFileMark() { Release(); }
  OpenFileMark(const OpenFileMark&) = delete;
  OpenFileMark& operator=(const OpenFileMark&) = delete;

  // Marks the file as open here, giving up the previous mark. False when
  // another Jovix has it marked (this one then marks nothing). A file that
  // does not exist, or cannot be marked at all, counts as not open
  // elsewhere.
  bool Mark(const platform::FileSystem& fs, std::string_view dosPath);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace jov
