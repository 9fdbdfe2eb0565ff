#pragma once
// DOS paths typed by the user: the path resolver, the available drives,
// the current file pattern, the full path of the last resolution and the
// stack of saved current directories that dialogs and commands put back.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

// What ResolvePath made of a text.
enum PathClass : int16_t {
  kPathEmpty = 0,         // nothing typed
  kPathNewFile = 1,       // a valid name of a file that does not exist
  kPathExistingFile = 2,  // an existing file
  kPathNavigate = 3,      // a directory, a drive or a pattern
  kPathInvalid = 4,
};

constexpr size_t kMaxFullPath = 143;
constexpr size_t kMaxDirectoryPath = 130;
constexpr size_t kDirectoryStackDepth = 5;

class PathState {
 public:
  explicit PathState(platform::FileSystem& fs) : fs_(fs) {}

  // Builds the available-drive set: every drive DOS selects when asked.
  void FindDrives();
  // Bit n for the n-th drive letter (bit 1 = A).
  uint32_t AvailableDrives() const { return drives_; }
  bool IsDriveAvailable(int drive) const { return drive >= 1 && drive <= 31 && (drives_ >> drive) & 1u; }

  // The file pattern shared with the file selection dialog ("*.APP").
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(std::string_view pattern) { pattern_.assign(pattern); }
  // The result of the last ResolvePath.
  const std::string& FullPath() const { return fullPath_; }

  // Classifies a typed path and puts the full path into FullPath(); a
  // name with "*" or "?" becomes the pattern. The current drive and
  // directories are the same afterwards.
  PathClass ResolvePath(std::string_view text);

  // The directory stack: the newest on top; a sixth save drops the oldest.
  // SaveDirectory fails with the critical-error code (DOS error + 100) of a
  // disk error, else -103. RestoreDirectory pops the top even when its
  // directory is gone (then -309, with the saved drive selected).
  [[nodiscard]] ErrorCode SaveDirectory();
  [[nodiscard]] ErrorCode RestoreDirectory();
  void ForgetDirectory();
  size_t SavedDirectories() const { return stack_.size(); }

  // -309 "Cannot change directory" when DOS refuses.
  [[nodiscard]] ErrorCode ChangeDirectory(std::string_view path);

 private:
  struct Location {
    int drive;
    std::string directory;
  };

  platform::FileSystem& fs_;
  uint32_t drives_ = 0;
  std::string pattern_ = "*.*";
  std::string fullPath_;
  std::deque<Location> stack_;
};

// "%s\%s": a directory and a name (a root such as C:\ gets no second "\").
std::string JoinPath(std::string_view directory, std::string_view name);

// The drive and directory of `path` with the file name of `name` (its own
// extension dropped) and `extension` (".VAR", or empty for none).
std::string ReplaceNameAndExtension(std::string_view path, std::string_view name, std::string_view extension);

}  // namespace jov
