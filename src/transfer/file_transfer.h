#pragma once
// Sending a PC file as a calculator variable (SFX script) and getting a
// calculator variable into a PC file (GTX script), beside the application.

#include <cstdint>
#include <string_view>

#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

// Get To File: the variable as text (with its transfer header) or as the
// calculator's binary image.
enum class GetToFileMode : int16_t { Ascii = 1, Binary = 2 };

// Sends `pcFile` as it stands as the variable `variablePath` (a plain name
// goes into the calculator's current directory).
[[nodiscard]] ErrorCode SendFromFile(const TransferContext& context, std::string_view variablePath, std::string_view pcFile,
                                     int16_t& retries);
// Gets the variable into `pcFile`. A file there is replaced only by a
// complete one: a failed run leaves the PC file as it was (none, or the
// old one) and no part of the new one.
[[nodiscard]] ErrorCode GetToFile(const TransferContext& context, std::string_view variablePath, std::string_view pcFile,
                                  GetToFileMode mode, int16_t& retries);

}  // namespace jov
