#pragma once
// The working files of a transfer: named from one base in the temporary
// directory (PROG.SAX, PROG.LOG, PROG.001 ...). Jovix creates its own with
// DosFile::Mode::WriteSafe, as the temporary directory may be shared with
// other users (TMP=/tmp).

#include <string>
#include <string_view>

#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

// The temporary directory, the file name of `base` without its extension,
// and `extension`: ("C:\TMP", "C:\WORK\PROG.APP", "SAX") -> C:\TMP\PROG.SAX.
std::string MakeTransferFileName(std::string_view temporaryDirectory, std::string_view base,
                                 std::string_view extension);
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
