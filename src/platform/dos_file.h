#pragma once
// Files opened by DOS path, in binary and in DOS text mode.
//
// Text mode is DOS text mode: lines are written with CR LF; reading accepts
// CR LF or a bare LF and stops at Ctrl+Z. The last line may lack its line end.
//
// Devices: NUL is the null device. LPT1 (or PRN) is the printer, opened for
// writing only: the environment variable JOVLPT1 names a host file that the
// text is appended to, or "|command" to pipe it into (printer.h). No
// mapping, a printer that cannot be opened or written, or a command that
// fails, gives NotReady (at Close for the command).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace jov::platform {

class DosFile {
 public:
  enum class Mode {
    Read,
    Write /* create or truncate */,
    Append,
    CreateNew /* fails if it exists */,
    // A working file in a directory others can write (the temporary
    // directory): created or truncated like Write, but a symbolic link in
    // its place is never followed and a file that is not this user's own
    // plain file is refused (AccessDenied). A new file is private (0600).
    WriteSafe,
  };
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();  // closes without reporting

  // A directory, pipe or socket gives AccessDenied; a missing file
  // FileNotFound, a missing directory PathNotFound, an unmapped drive
  // InvalidDrive; writing a read-only file (no write permission at all)
  // AccessDenied; a DosFile that is already open InvalidFunction.
  [[nodiscard]] DosStatus Open(const FileSystem& fs, std::string_view dosPath, Mode mode);
  // Reads up to `size` bytes; `got` = 0 at the end of the file.
  [[nodiscard]] DosStatus Read(void* buffer, size_t size, size_t& got);
  // Writes all bytes, or fails (DiskFull for a short write).
  [[nodiscard]] DosStatus Write(std::string_view bytes);
  [[nodiscard]] DosStatus Close();  // reports the errors of the last buffered writes
  bool IsOpen() const { return handle_ != nullptr; }

 private:
  std::FILE* handle_ = nullptr;
  bool printer_ = false;  // LPT1
  int printerCommand_ = -1;  // LPT1 into a command: its process
  bool writing_ = false;
};

// Reads a DOS text file line by line.
class TextFileReader {
 public:
  [[nodiscard]] DosStatus Open(const FileSystem& fs, std::string_view dosPath);
  // The next line without its line end; false at the end of the file (or at
  // Ctrl+Z). A read error ends the file and is kept in Status().
  bool ReadLine(std::string& line);
  // The next character in text mode (CR LF comes as one '\n'; a lone CR
  // stays), or -1 at the end of the file, at Ctrl+Z or after a read error.
  int ReadChar();
  [[nodiscard]] DosStatus Status() const { return status_; }
  [[nodiscard]] DosStatus Close();

 private:
  DosFile file_;
  std::string buffer_;
  size_t pos_ = 0;
  bool eof_ = false;
  DosStatus status_ = DosStatus::Ok;
  bool Fill();
  int NextByte();
};

// Writes a DOS text file; each WriteLine adds CR LF.
class TextFileWriter {
 public:
  [[nodiscard]] DosStatus Open(const FileSystem& fs, std::string_view dosPath, DosFile::Mode mode = DosFile::Mode::Write);
  [[nodiscard]] DosStatus Write(std::string_view text);  // text as it stands ('\n' becomes CR LF)
  [[nodiscard]] DosStatus WriteLine(std::string_view line);
  // The first failure of any write is kept and returned by every later call.
  [[nodiscard]] DosStatus Close();
  [[nodiscard]] DosStatus Status() const { return status_; }

 private:
  DosFile file_;
  DosStatus status_ = DosStatus::Ok;
};

}  // namespace jov::platform
