#pragma once
// The working files of a transfer: named from one base (PROG.SAX, PROG.LOG,
// PROG.001 ...) inside a directory made for that one script in the
// temporary directory, so that no file of the user's (a linked PROG.001,
// the application PROG.LOG itself) ever meets one of them, and no other
// user can reach them (TMP=/tmp is shared). Jovix still creates its own
// with DosFile::Mode::WriteSafe.

#include <string>
#include <string_view>

#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

// The directory, the file name of `base` without its extension, and
// `extension`: ("C:\TMP", "C:\WORK\PROG.APP", "SAX") -> C:\TMP\PROG.SAX.
std::string MakeTransferFileName(std::string_view directory, std::string_view base, std::string_view extension);

// The private directory of one script (JVX00042 in the temporary
// directory). It goes when the script is over and nothing is left in it;
// a working file that a failure keeps keeps it too.
class ScriptDirectory {
 public:
  ScriptDirectory() = default;
  ~ScriptDirectory();
  ScriptDirectory(const ScriptDirectory&) = delete;
  ScriptDirectory& operator=(const ScriptDirectory&) = delete;

  // 0, or -304 naming the temporary directory it cannot be made in.
  [[nodiscard]] ErrorCode Create(platform::FileSystem& fs, Messages& messages, std::string_view temporaryDirectory);
  const std::string& Path() const { return path_; }
  // Deletes whatever is in it.
  void RemoveAll() const;
  // For a Jovix that ends at once (hung up on, terminated) in the middle
  // of a script: every directory still in use goes, with its files.
  static void RemoveEveryOneInUse();

 private:
  platform::FileSystem* fs_ = nullptr;
  std::string path_;
};
// The extension of variable file `number`: "001" to "999", then "A00"
// to "Z9Z" (a letter, a digit, a digit or letter), which no other working
// file uses, up to kMaxVariableFiles.
constexpr int kMaxVariableFiles = 999 + 26 * 10 * 36;
std::string VariableFileExtension(int number);

// Deletes the file if it is there: 0, or -306 "Cannot remove file %s".
[[nodiscard]] ErrorCode RemoveIfPresent(platform::FileSystem& fs, Messages& messages, std::string_view dosPath);
// Deletes a file that must be there: 0, or -306.
[[nodiscard]] ErrorCode RemoveWorkingFile(platform::FileSystem& fs, Messages& messages, std::string_view dosPath);

}  // namespace jov
