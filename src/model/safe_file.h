#pragma once
// Writing a text file without ever losing the one it replaces: the text
// goes into a new temporary file in the same directory, which is renamed
// over the target only when everything was written and closed. Until then
// the old file stays as it was; a failed write leaves no temporary behind.

#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace jov {

class SafeTextFile {
 public:
  enum class Result { Ok, OpenFailed, WriteFailed, CloseFailed, ReplaceFailed };

  explicit SafeTextFile(platform::FileSystem& fs) : fs_(fs) {}
  SafeTextFile(const SafeTextFile&) = delete;
  SafeTextFile& operator=(const SafeTextFile&) = delete;
  ~SafeTextFile() { Abandon(); }

  // Creates the temporary file for `target`. A read-only target is not
  // replaced (OpenFailed), as DOS would refuse to open it for writing.
  Result Open(std::string_view target);
  // Text with '\n' line ends, written as CR LF (DOS text); buffered. False
  // once a write has failed.
  bool Write(std::string_view text);
  bool WriteLine(std::string_view line);
  // Writes what is buffered, closes, and puts the file in the target's place.
  Result Commit();
  // Closes and removes the temporary file; the target stays untouched.
  void Abandon();

  const std::string& TemporaryPath() const { return temporary_; }

 private:
  bool Flush();

  platform::FileSystem& fs_;
  platform::DosFile file_;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
  bool open_ = false;
  bool failed_ = false;
};

}  // namespace jov
