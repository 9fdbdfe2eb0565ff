#pragma once
// The binary image of an object: how a variable travels with flag -35 set,
// and the archive of user memory that {START} sends. Our own format: the
// bytes "VXB", NUL, a version byte, then the object.

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/errors.h"
#include "sim/object.h"

namespace jov::sim {

bool IsBinaryImage(std::string_view bytes);

std::string WriteBinaryImage(const Object& o);

// "Invalid Syntax" for anything that is not one complete, well-formed image.
CalcError ReadBinaryImage(std::string_view bytes, Object& out);

}  // namespace jov::sim
