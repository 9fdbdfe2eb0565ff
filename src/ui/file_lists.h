#pragma once
// The contents of a file selection dialog's lists, as list-box items (each
// ended by a NUL, the whole by a byte 1): the files of the current
// directory that match the pattern, its subdirectories and the drives.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace jov::ui {

// The "Files" items: " NAME" for every normal or read-only file of the
// current directory matching `pattern`, in directory order. Ok also for
// none; a directory that cannot be read gives its failure (items empty),
// and so does a list that does not fit in memory (InsufficientMemory).
[[nodiscard]] platform::DosStatus ListFiles(const platform::FileSystem& fs, std::string_view pattern, std::string& items);

// The "Dirs/Drives" items: " NAME" for every subdirectory except "."
// (".." included below the root), then "[-C-]" for each drive of
// `drives` (bit n = the n-th letter) in ascending order. A directory that
// cannot be read gives its failure; the drives are listed all the same.
// A list that does not fit in memory is empty (InsufficientMemory).
[[nodiscard]] platform::DosStatus ListDirsAndDrives(const platform::FileSystem& fs, uint32_t drives, std::string& items);

// A drive entry ("[-A-]") becomes "A:"; any other text is returned as is.
std::string DriveTransform(std::string_view item);

// The order of both lists: by bytes, so that subdirectories (" NAME")
// come before drives ("[-C-]").
int CompareItems(std::string_view a, std::string_view b);

}  // namespace jov::ui
