#include "model/safe_file.h"

#include <cstdio>

namespace jov {

using platform::DosStatus;
using platform::Failed;

namespace {

constexpr size_t kFlushSize = 1 << 18;
// Lines are short: the buffer rarely grows beyond the flush size by more.
constexpr size_t kMaxBufferedLine = 1 << 10;
constexpr int kTemporaryNames = 100;

// The drive and directory part of a DOS path, with its separator.
std::string_view DirectoryPart(std::string_view path) {
  size_t slash = path.rfind('\\');
  if (slash != std::string_view::npos) return path.substr(0, slash + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

}  // namespace

SafeTextFile::Result SafeTextFile::Open(std::string_view target) {
  Abandon();
  uint8_t attributes = 0;
  if (!Failed(fs_.GetAttributes(target, attributes)) &&
      (attributes & (platform::kAttrReadOnly | platform::kAttrDirectory))) {
    return Result::OpenFailed;
  }
  target_.assign(target);
  std::string_view directory = DirectoryPart(target);
  // A fresh name: CreateNew never opens a file that is already there.
  for (int i = 0; i < kTemporaryNames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "JOVSAV%02d.TMP", i);
    std::string candidate = std::string(directory) + name;
    DosStatus status = file_.Open(fs_, candidate, platform::DosFile::Mode::CreateNew);
    if (!Failed(status)) {
      temporary_ = std::move(candidate);
      open_ = true;
      failed_ = false;
      buffer_.clear();
      buffer_.reserve(kFlushSize + kMaxBufferedLine);
      return Result::Ok;
    }
    if (status != DosStatus::FileExists && status != DosStatus::AccessDenied) break;
    // Refused for another reason unless something stands there (a link
    // to nowhere included: it is passed over, never followed).
    std::string host;
    bool exists = false;
    if (Failed(fs_.HostPathOf(candidate, host, exists)) || !exists) break;
  }
  return Result::OpenFailed;
}

bool SafeTextFile::Flush() {
  if (failed_) return false;
  if (!buffer_.empty() && Failed(file_.Write(buffer_))) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool SafeTextFile::Write(std::string_view text) {
  if (failed_ || !open_) return false;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      buffer_.append(text.substr(start));
      break;
    }
    buffer_.append(text.substr(start, end - start));
    buffer_ += "\r\n";
    start = end + 1;
  }
  if (buffer_.size() >= kFlushSize) return Flush();
  return true;
}

bool SafeTextFile::WriteLine(std::string_view line) {
  if (failed_ || !open_) return false;
  buffer_.append(line);
  buffer_.append("\r\n", 2);
  if (buffer_.size() >= kFlushSize) return Flush();
  return true;
}

SafeTextFile::Result SafeTextFile::Commit() {
  if (!open_) return Result::OpenFailed;
  if (!Flush()) {
    Abandon();
    return Result::WriteFailed;
  }
  open_ = false;
  // After a failure the temporary goes if it can; the failure returned is
  // the one the user hears of.
  if (Failed(file_.Close())) {
    (void)fs_.Delete(temporary_);
    temporary_.clear();
    return Result::CloseFailed;
  }
  if (Failed(fs_.Rename(temporary_, target_, true))) {
    (void)fs_.Delete(temporary_);
    temporary_.clear();
    return Result::ReplaceFailed;
  }
  temporary_.clear();
  return Result::Ok;
}

void SafeTextFile::Abandon() {
  if (!open_) return;
  open_ = false;
  (void)file_.Close();  // as in Commit: the caller has its failure already
  (void)fs_.Delete(temporary_);
  temporary_.clear();
  buffer_.clear();
}

}  // namespace jov
