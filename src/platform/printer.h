#pragma once
// The printer device LPT1 (internal to the platform).
//
// JOVLPT1 says where printed text goes: a host file (appended to), or
// "|command" to pipe it into a command; the default is "|lp". A printer that
// cannot be opened, a failing write and a command that fails are all
// NotReady, the printer-not-ready of DOS.

#include <cstdio>
#include <string_view>

#include "platform/dos_status.h"

namespace jov::platform {

// LPT1 or PRN, with any extension, in any directory.
bool IsPrinterName(std::string_view dosPath);

// `pipe` tells whether the stream must be closed with ClosePrinter's pclose.
[[nodiscard]] DosStatus OpenPrinter(std::FILE*& handle, bool& pipe);
[[nodiscard]] DosStatus WritePrinter(std::FILE* handle, std::string_view bytes);
[[nodiscard]] DosStatus ClosePrinter(std::FILE* handle, bool pipe);

}  // namespace jov::platform
