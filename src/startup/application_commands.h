#pragma once
// Open Application without its dialog (the file named at start-up) and
// Save: the current application's file on the disk, and its recovery file.

#include <string_view>

#include "startup/interactive_program.h"

namespace jov {

// Opens the application at `fullPath` as the current one, offering its
// recovery file first when it has one. Failures are reported and leave the
// current application. 0 when opened, 1 otherwise.
int OpenApplicationFile(InteractiveProgram& program, std::string_view fullPath);

// Save (Shift+F8): writes the application to its file, clears its
// modified flag and removes its recovery file. An application without a
// file of its own is not saved (Save As is not in this version). 0 when
// saved, 1 otherwise (already reported).
int SaveCommand(InteractiveProgram& program);

// The text after the last backslash.
std::string_view FileNameOf(std::string_view path);

}  // namespace jov
