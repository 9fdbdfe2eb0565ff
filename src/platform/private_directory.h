#pragma once
// A directory of one's own inside a shared one (TMP=/tmp): a new DOS name
// such as JVX00042, created for this user alone, never one that was there.

#include <string>
#include <string_view>

#include "platform/dos_fs.h"

namespace jov::platform {

// Creates `parent`\<prefix><digits> ("C:" standing for the root) (prefix of at most three characters,
// five digits) with mode 0700 and puts its DOS path in `created`. The
// numbers start at one this process picks (the same each call); a name already taken is passed
// over. PathNotFound for a missing parent, another status for a refusal.
[[nodiscard]] DosStatus MakePrivateDirectory(FileSystem& fs, std::string_view parent, std::string_view prefix,
                                             std::string& created);

}  // namespace jov::platform
