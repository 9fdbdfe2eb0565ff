#pragma once
// Writing a help file so that a reader sees either the old file or the
// whole new one: the bytes go to a new file beside the target, which takes
// the target's name only when everything is written and on the disk.

#include <string>
#include <string_view>

namespace jov::hlpc {

// False with `error` set; the target is then as it was and no temporary
// file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace jov::hlpc
