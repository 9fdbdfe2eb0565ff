/*
 * Frees a transfer's target name by renaming the old file within its own directory, then settles
 * the outcome. SetAside records the old file's new name in aside_ and the freed name in cleared_;
 * Finish reads both to choose between deleting, restoring and leaving alone. SetAside must
 * therefore run before the transfer writes, and Finish after it.
 */
#include "transfer/replaced_file.h"

#include <cstdio>
#include <optional>

#include "transfer/working_files.h"

namespace jov {
namespace {

constexpr int kAsideNames = 100;

// A name beside `path` that nothing has: JOVOLD00.TMP to JOVOLD99.TMP.
std::optional<std::string> FreeNameBeside(const platform::FileSystem& fs, std::string_view path) {
  const size_t slash = path.find_last_of("\\:");
  const std::string directory(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
  for (int i = 0; i < kAsideNames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "JOVOLD%02d.TMP", i);
    std::string candidate = directory + name;
    std::string host;
    bool exists = true;
    if (platform::Failed(fs.HostPathOf(candidate, host, exists))) return std::nullopt;
    if (!exists) return candidate;
  }
  return std::nullopt;
}

}  // namespace

ErrorCode ReplacedFile::SetAside() {
  if (!fs_.FileExists(target_)) {
    cleared_ = true;
    return kOk;
  }
  uint8_t attributes = 0;
  // Attributes that cannot be read count as read-only, so a doubtful file stays put.
  const bool readOnly =
      platform::Failed(fs_.GetAttributes(target_, attributes)) || (attributes & platform::kAttrReadOnly) != 0;
  const std::optional<std::string> free = FreeNameBeside(fs_, target_);
  if (readOnly || !free || platform::Failed(fs_.Rename(target_, *free))) {
    return messages_.FormatMessageString(msg::kCannotRemoveFile, target_);
  }
  aside_ = *free;
  cleared_ = true;
  return kOk;
}

ErrorCode ReplacedFile::Finish(ErrorCode transferred) {
  if (transferred == kOk) return aside_.empty() ? kOk : RemoveWorkingFile(fs_, messages_, aside_);
  // Without this test, Finish after a refused SetAside would find aside_ empty and delete the old
  // file itself.
  if (!cleared_) return transferred;
  // Whatever arrived goes: the old file takes its name again.
  if (aside_.empty()) {
    if (ErrorCode removed = RemoveIfPresent(fs_, messages_, target_)) return removed;
  } else if (platform::Failed(fs_.Rename(aside_, target_, true))) {
    return messages_.FormatMessageString(msg::kCannotRemoveFile, target_);
  }
  return transferred;
}

}  // namespace jov
