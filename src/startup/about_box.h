#pragma once
// About: the product, its version, the memory free and the free space of
// the current drive, in an information box.

#include <cstdint>
#include <string>

#include "startup/interactive_program.h"

namespace jov {

// The box's text, one item a line, both amounts in units of 1024 bytes.
std::string AboutText(uint64_t freeMemoryBytes, uint64_t freeDiskBytes);

// 0, or 1 after reporting a failure.
int AboutCommand(InteractiveProgram& program);

}  // namespace jov
