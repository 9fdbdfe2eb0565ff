#pragma once
// The printer device LPT1 (internal to the platform).
//
// JOVLPT1 says where printed text goes: a host file or device (appended
// to), or "|command" to pipe it into a command such as "|lp -d office". The
// command is split into words as argument_words.h says and run without a
// shell. No mapping, a printer that cannot be opened, a failing write and a
// command that fails are all NotReady, the printer-not-ready of DOS.

#include <cstdio>
#include <string_view>

#include "platform/dos_status.h"

namespace jov::platform {

// LPT1 or PRN, with any extension, in any directory.
bool IsPrinterName(std::string_view dosPath);

// `command` is the printing command's process, or -1 for a file.
[[nodiscard]] DosStatus OpenPrinter(std::FILE*& handle, int& command);
[[nodiscard]] DosStatus WritePrinter(std::FILE* handle, std::string_view bytes);
[[nodiscard]] DosStatus ClosePrinter(std::FILE* handle, int command);

}  // namespace jov::platform
