/*
 * Resolves typed DOS paths by walking them on the file system itself: it selects the drive,
 * changes into the directory, reads back where that led, and lets a guard undo the moves.
 * FindDrives has to run before a path with a drive letter can resolve, since the drive set starts
 * out empty. The file pattern carries over between resolutions: a wildcard name replaces it, and a
 * later name without an extension borrows from it. The stack of saved directories is separate from
 * the guard and is used only by the save, restore and forget calls.
 */
#include "model/paths.h"

#include <utility>
#include <vector>

namespace jov {

using platform::DosStatus;
using platform::Failed;

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// Takes an unsigned char because a character above 127 held in a signed char would be negative and
// count as a blank.
bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 127; }

// 1 to 8 characters, or 1 to 8 before a single point and at most 3 after.
bool IsShortName(std::string_view name) {
  size_t point = name.find('.');
  if (point == std::string_view::npos) return !name.empty() && name.size() <= 8;
  std::string_view extension = name.substr(point + 1);
  // "GAME." passes with an empty extension, while "A.B.C" fails on its second point. Only lengths
  // and points are checked, so wildcards pass too.
  return point >= 1 && point <= 8 && extension.size() <= 3 && extension.find('.') == std::string_view::npos;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Critical errors (write protect .. general failure) as the start-up
// records them: the critical-error code plus 100.
[[nodiscard]] ErrorCode SaveFailure(DosStatus status) {
  auto code = static_cast<int>(status);
  constexpr int kFirstCritical = static_cast<int>(DosStatus::WriteProtect);
  constexpr int kLastCritical = static_cast<int>(DosStatus::GeneralFailure);
  if (code >= kFirstCritical && code <= kLastCritical) return static_cast<ErrorCode>(code - kFirstCritical + 100);
  return kAllocationFailed;
}

// The file name part of a DOS path.
std::string_view NamePart(std::string_view path) {
  size_t slash = path.rfind('\\');
  if (slash != std::string_view::npos) return path.substr(slash + 1);
  // Without a backslash a drive prefix still has to go: "C:GAME.APP" gives "GAME.APP".
  if (path.size() >= 2 && path[1] == ':') return path.substr(2);
  return path;
}

}  // namespace

void PathState::FindDrives() {
  // The host has no phantom B: drive standing for A:, so every mapped drive
  // counts, B included.
  const int current = fs_.CurrentDrive();
  drives_ = 0;
  const int count = fs_.LogicalDriveCount();
  for (int drive = 1; drive <= count && drive <= 31; ++drive) {
    fs_.SelectDrive(drive);
    // A drive counts only if it really became current. Bit 0 stays unused, and 31 is the last bit
    // the set can hold.
    if (fs_.CurrentDrive() == drive) drives_ |= 1u << drive;
  }
  fs_.SelectDrive(current);
}

ErrorCode PathState::SaveDirectory() {
  Location location{fs_.CurrentDrive(), {}};
  DosStatus status = fs_.GetCurrentDirectory(0, location.directory);
  if (Failed(status)) return SaveFailure(status);
  // The oldest entry goes only after the directory was read, so a failed save leaves the stack as
  // it was.
  if (stack_.size() >= kDirectoryStackDepth) stack_.pop_front();
  stack_.push_back(std::move(location));
  return kOk;
}

ErrorCode PathState::RestoreDirectory() {
  if (stack_.empty()) return kOk;
  const Location& top = stack_.back();
  fs_.SelectDrive(top.drive);
  const DosStatus status = fs_.ChangeDirectory(top.directory);
  // Popped only now because `top` refers into the stack.
  stack_.pop_back();
  return Failed(status) ? msg::kCannotChangeDirectory : kOk;
}

void PathState::ForgetDirectory() {
  if (!stack_.empty()) stack_.pop_back();
}

ErrorCode PathState::ChangeDirectory(std::string_view path) {
  if (Failed(fs_.ChangeDirectory(path))) return msg::kCannotChangeDirectory;
  return kOk;
}

namespace {

// Puts the current drive and the current directory of each drive that a
// resolution visits back as they were.
class DirectoryGuard {
 public:
  explicit DirectoryGuard(platform::FileSystem& fs) : fs_(fs), drive_(fs.CurrentDrive()) {}
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;
  ~DirectoryGuard() {
    // Each was current a moment ago; a destructor has nobody to tell if
    // one vanished meanwhile.
    for (const auto& [drive, directory] : saved_) {
      fs_.SelectDrive(drive);
      (void)fs_.ChangeDirectory(directory);
    }
    // The loop leaves the last saved drive selected, so the starting drive comes last.
    fs_.SelectDrive(drive_);
  }
  // Call this before changing the directory of `drive`, or the wrong one is put back.
  bool Save(int drive) {
    std::string directory;
    if (Failed(fs_.GetCurrentDirectory(drive, directory))) return false;
    saved_.emplace_back(drive, std::move(directory));
    return true;
  }

 private:
  platform::FileSystem& fs_;
  int drive_;
  std::vector<std::pair<int, std::string>> saved_;
};

}  // namespace

PathClass PathState::ResolvePath(std::string_view typed) {
  std::string text(typed.substr(0, kMaxFullPath));
  for (char& c : text) c = c == '/' ? '\\' : UpperAscii(c);
  size_t from = 0;
  size_t to = text.size();
  while (from < to && IsBlankOrControl(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && IsBlankOrControl(static_cast<unsigned char>(text[to - 1]))) --to;
  std::string_view rest = std::string_view(text).substr(from, to - from);
  if (rest.empty()) return kPathEmpty;

  // Stands before the first move so that each return below, failures included, restores the drive
  // and directories.
  DirectoryGuard guard(fs_);
  if (!guard.Save(fs_.CurrentDrive())) return kPathInvalid;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = rest[0];
    // Anything but a letter becomes drive 0, which is never available.
    int drive = (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1 : 0;
    if (!IsDriveAvailable(drive)) return kPathInvalid;
    if (drive != fs_.CurrentDrive()) {
      fs_.SelectDrive(drive);
      if (fs_.CurrentDrive() != drive || !guard.Save(drive)) return kPathInvalid;
    }
    rest.remove_prefix(2);
  }
  size_t slash = rest.rfind('\\');
  if (slash != std::string_view::npos) {
    // For "\GAME.APP" the part before the slash is empty, so the root is named explicitly.
    std::string directory(slash == 0 ? std::string_view("\\") : rest.substr(0, slash));
    if (Failed(fs_.ChangeDirectory(directory))) return kPathInvalid;
    rest.remove_prefix(slash + 1);
  }
  std::string name(rest);
  PathClass result = kPathNavigate;
  if (!name.empty()) {
    // "." and ".." begin with a point and would fail the short name test.
    if (name != "." && name != ".." && !IsShortName(name)) return kPathInvalid;
    if (HasWildcard(name)) {
      pattern_ = name;
      name.clear();
    } else if (!Failed(fs_.ChangeDirectory(name))) {
      // A directory wins over a file reading of the name; with the name empty, the full path is
      // the directory alone.
      name.clear();
    } else if (name == ".." || name == ".") {
      return kPathInvalid;
    } else {
      if (name.find('.') == std::string::npos) {
        size_t point = pattern_.find('.');
        std::string_view extension = point == std::string::npos ? std::string_view() : std::string_view(pattern_).substr(point);
        // With the pattern "*.APP", "GAME" becomes "GAME.APP"; with "*.*" it becomes "GAME.".
        name += (extension.size() > 1 && !HasWildcard(extension)) ? std::string(extension) : std::string(".");
      }
      uint8_t attributes = 0;
      bool exists = !Failed(fs_.GetAttributes(name, attributes)) && !(attributes & platform::kAttrDirectory);
      result = exists ? kPathExistingFile : kPathNewFile;
    }
  }
  std::string directory;
  // 130 characters, a backslash and a 12 character short name make 143, the longest full path.
  if (Failed(fs_.GetCurrentDirectory(0, directory)) || directory.size() > kMaxDirectoryPath) return kPathInvalid;
  fullPath_ = name.empty() ? directory : JoinPath(directory, name);
  return result;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string out(directory);
  if (out.empty() || out.back() != '\\') out += '\\';
  out.append(name);
  return out;
}

std::string ReplaceNameAndExtension(std::string_view path, std::string_view name, std::string_view extension) {
  std::string_view file = NamePart(path);
  std::string out(path.substr(0, path.size() - file.size()));
  std::string_view base = NamePart(name);
  size_t point = base.find('.');
  // Without a point the whole base is taken. "C:\WORK\GAME.APP" with the name "D:\NEW.TXT" and
  // ".SAV" gives "C:\WORK\NEW.SAV".
  out.append(base.substr(0, point));
  out.append(extension);
  return out;
}

}  // namespace jov
