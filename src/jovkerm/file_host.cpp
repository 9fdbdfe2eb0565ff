/*
 * Moves file data between the Kermit engine and the local disk. A file to send is opened first,
 * read block by block and closed. A received file goes to a temporary file beside the target set
 * by ReceiveInto; CloseSink renames it into place, and failures on the way end in DropPartial,
 * which also serves the destructor. While the temporary file exists under its own name, it is
 * registered for removal by the signal handler. Text replies skip all this and gather in memory
 * until the caller clears them.
 */
#include "jovkerm/file_host.h"

#include "jovkerm/exit_cleanup.h"
#include "platform/file_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace jov::jovkerm {

using kermit::Status;
using platform::FileStep;
using platform::InjectedFileFault;

namespace {

// Takes a step of writing the received file: false with errno set when it
// failed (or was made to fail).
template <typename Step>
bool Took(FileStep step, Step&& take) {
  if (const int error = InjectedFileFault(step)) {
    errno = error;
    return false;
  }
  return take();
}

// Whatever stands in the target's place must be this user's own plain file:
// a link, a pipe or another user's file planted there (in a shared
// directory) is left alone.
bool TargetRefused(const std::string& target, std::string& error) {
  struct stat st{};
  // A target that does not exist yet is the normal case and no reason to refuse.
  if (::lstat(target.c_str(), &st) != 0) return false;
  // lstat does not follow links, so a symbolic link fails the plain file test; the link count of 1
  // rules out a file that has a second name elsewhere.
  if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1) return false;
  error = "Cannot create " + target + ": something else stands in its place";
  return true;
}

}  // namespace

FileHost::~FileHost() {
  CloseSource();
  DropPartial();
}

bool FileHost::OpenForSending(const std::string& hostPath, std::string& error) {
  CloseSource();
  struct stat st{};
  // On Linux fopen can open a directory for reading and only the reads fail, so it is turned down
  // here with a clear message.
  if (::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "Is a directory";
    return false;
  }
  source_ = std::fopen(hostPath.c_str(), "rb");
  if (!source_) {
    error = std::strerror(errno);
    return false;
  }
  // Pipes and devices have no meaningful size and report 0.
  sourceSize_ = ::fstat(::fileno(source_), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  return true;
}

Status FileHost::OpenSink(kermit::SinkKind kind, std::string_view name, std::string& error) {
  DropPartial();
  textSink_ = kind == kermit::SinkKind::Text;
  if (textSink_) return Status::Ok;
  if (target_.empty()) {
    error = "No local file named for " + std::string(name);
    return Status::Refused;
  }
  // Checked before any data arrives, and again in CloseSink because the target can change during a
  // long transfer.
  if (TargetRefused(target_, error)) return Status::Refused;
  // A private file beside the target, renamed over it at the end.
  partial_ = target_ + ".partXXXXXX";
  int fd = -1;
  // mkstemp writes the chosen name over the six X characters, so it needs the string's own buffer.
  if (!Took(FileStep::Open, [&] { return (fd = ::mkstemp(partial_.data())) >= 0; })) {
    error = "Cannot create " + target_ + ": " + std::strerror(errno);
    // No file was made, so the name must not stay behind for DropPartial to unlink.
    partial_.clear();
    return Status::Refused;
  }
  RemoveOnSignal(CleanupSlot::PartialFile, partial_);
  sink_ = ::fdopen(fd, "wb");
  if (!sink_) {
    error = std::strerror(errno);
    ::close(fd);
    // sink_ is null here, so this only unregisters and removes the file; the descriptor had no
    // stream to close it.
    DropPartial();
    return Status::Refused;
  }
  return Status::Ok;
}

Status FileHost::WriteSink(std::span<const uint8_t> data, std::string& error) {
  if (textSink_) {
    reply_.append(data.begin(), data.end());
    return Status::Ok;
  }
  // fwrite fills a buffer, so a full disk may show only at the flush in CloseSink.
  if (!sink_ ||
      !Took(FileStep::Write, [&] { return std::fwrite(data.data(), 1, data.size(), sink_) == data.size(); })) {
    error = "Cannot write " + target_ + ": " + std::strerror(errno);
    return Status::Refused;
  }
  display_.Bytes(data.size());
  return Status::Ok;
}

Status FileHost::CloseSink(bool complete, std::string& error) {
  if (textSink_) return Status::Ok;
  if (!complete) {
    DropPartial();
    return Status::Ok;
  }
  // The order matters: fflush hands the buffered bytes to the system, then fsync puts them on
  // disk, both before the rename makes them visible under the target's name.
  const bool flushed = sink_ && Took(FileStep::Flush, [&] { return std::fflush(sink_) == 0; }) &&
                       Took(FileStep::Sync, [&] { return ::fsync(::fileno(sink_)) == 0; });
  // Saved now, since the fclose below can overwrite errno and hide the first cause.
  const int flushError = errno;
  // A close made to fail still gives the file up.
  const int closeFault = InjectedFileFault(FileStep::Close);
  bool closed = sink_ && std::fclose(sink_) == 0;
  if (closeFault != 0) {
    closed = false;
    errno = closeFault;
  }
  // Cleared even after a failed close, because the stream is gone either way and DropPartial would
  // close it twice.
  sink_ = nullptr;
  if (!flushed || !closed) {
    error = "Cannot write " + target_ + ": " + std::strerror(flushed ? errno : flushError);
    DropPartial();
    return Status::Refused;
  }
  // mkstemp makes the file private; a received file gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(partial_.c_str(), 0666 & ~mask);
  if (TargetRefused(target_, error)) {
    DropPartial();
    return Status::Refused;
  }
  // Both names lie in the same directory, so the rename replaces an older target in one step.
  if (!Took(FileStep::Rename, [&] { return std::rename(partial_.c_str(), target_.c_str()) == 0; })) {
    error = "Cannot create " + target_ + ": " + std::strerror(errno);
    DropPartial();
    return Status::Refused;
  }
  RemoveOnSignal(CleanupSlot::PartialFile, {});
  partial_.clear();
  return Status::Ok;
}

void FileHost::DropPartial() {
  if (sink_) {
    std::fclose(sink_);
    sink_ = nullptr;
  }
  if (!partial_.empty()) {
    RemoveOnSignal(CleanupSlot::PartialFile, {});
    ::unlink(partial_.c_str());
    partial_.clear();
  }
}

Status FileHost::ReadSource(std::span<uint8_t> buffer, size_t& got, std::string& error) {
  got = 0;
  if (!source_) return Status::Ok;
  got = std::fread(buffer.data(), 1, buffer.size(), source_);
  // Zero bytes without an error is the end of the file, which is reported as Ok with got at 0.
  if (got == 0 && std::ferror(source_)) {
    error = std::string("Cannot read the file: ") + std::strerror(errno);
    return Status::Refused;
  }
  display_.Bytes(got);
  return Status::Ok;
}

void FileHost::CloseSource() {
  if (source_) {
    std::fclose(source_);
    source_ = nullptr;
  }
}

void FileHost::Note(const Event& event) {
  if (event.kind == Event::Retry) log_.Retry();
  display_.Note(event);
}

}  // namespace jov::jovkerm
