#pragma once
// The calculator's memory saved by --memory: a readable text file, so that
// a test or a user can see what a transfer stored.
//
//   VEXSIM MEMORY 1
//   TRANSIO 3
//   SYSTEM FLAGS 0000000000010000     (hexadecimal, flag -1 is bit 0)
//   USER FLAGS 0000000000000000
//   PATH { HOME GAMES }
//   DIR
//     ...                             (HOME in the readable layout)
//   END
//
// Calculator characters beyond ASCII are "\" escapes (translation code 3);
// numbers use the fraction mark ".".

#include <string>
#include <string_view>

#include "sim/calculator.h"

namespace jov::sim {

std::string WriteMemoryFile(Calculator& c);

// Replaces the calculator's memory; on failure nothing changes and `error`
// says which line is wrong.
[[nodiscard]] bool ReadMemoryFile(std::string_view text, Calculator& c, std::string& error);

}  // namespace jov::sim
