/*
 * Wraps one stdio stream behind DOS-style calls that answer with a DosStatus, for disk files and
 * for the printer alike. Open picks the route from the path, and Write and Close then follow it by
 * the printer flag. A null handle means closed: Open demands it, while Read, Write and Close
 * refuse it. Written bytes may sit in the stream's buffer, so a disk error can surface as late as
 * Close, whose result matters as much as Write's.
 */
#include "platform/dos_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_faults.h"
#include "platform/host_error.h"
#include "platform/host_path.h"
#include "platform/printer.h"
#include "platform/safe_open.h"

namespace jov::platform {
namespace {

// What a failed write or flush means: a full disk unless the device failed.
[[nodiscard]] DosStatus WriteFailure(int error) {
  if (error == EIO) return DosStatus::WriteFault;
  const DosStatus s = DosStatusOfErrno(error);
  return s == DosStatus::GeneralFailure ? DosStatus::DiskFull : s;
}

const char* FopenMode(DosFile::Mode mode) {
  switch (mode) {
    case DosFile::Mode::Read:
      return "rbe";
    case DosFile::Mode::Append:
      return "abe";
    // The x makes fopen fail if the file already exists; the e in each mode closes the descriptor
    // on exec.
    case DosFile::Mode::CreateNew:
      return "wbxe";
    case DosFile::Mode::Write:
    case DosFile::Mode::WriteSafe:
      break;
  }
  return "wbe";
}

}  // namespace

// Nulling the source's handle leaves one owner, so the stream is closed once.
DosFile::DosFile(DosFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      printer_(other.printer_),
      printerCommand_(other.printerCommand_),
      writing_(other.writing_) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    // A file given up without Close has nobody left to tell of a failure.
    if (handle_ != nullptr) (void)Close();
    handle_ = std::exchange(other.handle_, nullptr);
    printer_ = other.printer_;
    printerCommand_ = other.printerCommand_;
    writing_ = other.writing_;
  }
  return *this;
}

DosFile::~DosFile() {
  if (handle_ != nullptr) (void)Close();  // as above
}

DosStatus DosFile::Open(const FileSystem& fs, std::string_view dosPath, Mode mode) {
  if (handle_ != nullptr) return DosStatus::InvalidFunction;
  printer_ = IsPrinterName(dosPath);
  printerCommand_ = -1;
  // writing_ keeps its old value here, which does no harm: Write and Close branch on printer_
  // first.
  if (printer_) return mode == Mode::Read ? DosStatus::AccessDenied : OpenPrinter(handle_, printerCommand_);
  writing_ = mode != Mode::Read;
  std::string host;
  bool exists = false;
  if (DosStatus s = fs.HostPathOf(dosPath, host, exists); Failed(s)) return s;
  if (!exists && mode == Mode::Read) return DosStatus::FileNotFound;
  // Opening a pipe or socket would wait for a partner that never comes.
  if (struct stat st {}; exists && stat(host.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return DosStatus::AccessDenied;
  }
  // DOS refuses to write a read-only file, whoever runs Jovix.
  if (exists && mode != Mode::Read && IsReadOnlyHostFile(host)) return DosStatus::AccessDenied;
  if (const int error = writing_ ? InjectedFileFault(FileStep::Open) : 0) return DosStatusOfErrno(error);
  if (mode == Mode::WriteSafe) {
    DosStatus status = DosStatus::Ok;
    const int fd = OpenForWritingSafely(host, status);
    if (fd < 0) return status;
    handle_ = fdopen(fd, "wb");
    if (handle_ == nullptr) {
      // Saved first, since close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return DosStatusOfErrno(error);
    }
    return DosStatus::Ok;
  }
  handle_ = std::fopen(host.c_str(), FopenMode(mode));
  if (handle_ == nullptr) return DosStatusOfErrno(errno);
  struct stat st {};
  // fopen can open a directory for reading, so the type is checked on the open stream.
  if (fstat(fileno(handle_), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(handle_);
    handle_ = nullptr;
    return DosStatus::AccessDenied;
  }
  return DosStatus::Ok;
}

DosStatus DosFile::Read(void* buffer, size_t size, size_t& got) {
  got = 0;
  if (handle_ == nullptr) return DosStatus::InvalidHandle;
  got = std::fread(buffer, 1, size, handle_);
  // A short count alone is end of file: asking for 512 bytes with 100 left gives got = 100 and Ok.
  if (got < size && std::ferror(handle_)) return DosStatus::ReadFault;
  return DosStatus::Ok;
}

DosStatus DosFile::Write(std::string_view bytes) {
  if (handle_ == nullptr) return DosStatus::InvalidHandle;
  if (printer_) return WritePrinter(handle_, bytes);
  if (const int error = InjectedFileFault(FileStep::Write)) return WriteFailure(error);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), handle_) != bytes.size()) return WriteFailure(errno);
  return DosStatus::Ok;
}

DosStatus DosFile::Close() {
  if (handle_ == nullptr) return DosStatus::InvalidHandle;
  if (printer_) return ClosePrinter(std::exchange(handle_, nullptr), printerCommand_);
  // The handle is given up before anything can fail, so even after an error the file counts as
  // closed and a second Close gets InvalidHandle.
  std::FILE* handle = std::exchange(handle_, nullptr);
  if (!writing_) return std::fclose(handle) == 0 ? DosStatus::Ok : DosStatusOfErrno(errno);
  // The buffered bytes go out first; the first failure is the one reported.
  int error = InjectedFileFault(FileStep::Flush);
  errno = 0;
  if (error == 0 && std::fflush(handle) != 0) error = errno;
  const int closeFault = InjectedFileFault(FileStep::Close);
  errno = 0;
  // Runs even after a failed flush, or the stream would leak. If the flush gave ENOSPC, that stays
  // the reported error whatever happens here.
  const int closed = std::fclose(handle);
  if (error == 0) error = closeFault != 0 ? closeFault : (closed != 0 ? errno : 0);
  // closed is tested too, because fclose may fail with errno still 0.
  return error == 0 && closed == 0 ? DosStatus::Ok : WriteFailure(error);
}

}  // namespace jov::platform
