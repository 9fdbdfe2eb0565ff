#pragma once
// Getting a variable from the Vexon into the application (GVX script):
// the calculator formats it in ASCII with the application's modes, the
// Kermit program receives it into a working file, and the file becomes a
// new variable.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/application.h"
#include "model/packed_text.h"
#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

enum class GetMode {
  Get,     // from the calculator's current directory, under the path asked for
  Update,  // from the installation directory, as a "?NEW" copy beside the own one
};

// The path the copy of an updated variable gets: X?NEW, then X?NEW1 to
// X?NEW9 for a plain name; { ... X?NEW }, then { ... X?NEW2 } to
// { ... X?NEW9 } in a directory. nullopt when every one is taken (or too
// long), so that no duplicate path is ever added.
std::optional<std::string> UpdateCopyPath(const Application& application, std::string_view path);

// Runs the script and adds the variable (changed flag clear, application
// modified). `added` is the new variable, also when reading the received
// file failed (it is then left without text).
[[nodiscard]] ErrorCode GetVariable(const TransferContext& context, Application& application, std::string_view path,
                                    GetMode mode, Variable*& added, int16_t& retries);

// Reads a text file into `text`, one line per line (LineLength at most,
// a longer one continued); with `header` the first line is a transfer
// header and is skipped, and escapes are protected as in received text.
[[nodiscard]] ErrorCode ReadTextFile(const TransferContext& context, std::string_view path, bool header, PackedText& text,
                                     int32_t& lineCount);

}  // namespace jov
