#pragma once
// SaveApplication: writes an application as an application file that the
// reader reads back unchanged (variables without text are not written).

#include <cstdint>
#include <string_view>

#include "model/application.h"
#include "model/model_context.h"
#include "status/messages.h"

namespace jov {

struct SaveCounts {
  int32_t variables = 0;  // variables written
  int32_t lines = 0;      // every line written, the opening ones included
};

// The two comment lines a file opens with: an application file's own, or
// those of a file that carries an application for another purpose. Both
// begin with "//", so the file reads back as the same application.
struct FileOpening {
  std::string_view title = "// Vexon Jovix Application";
  std::string_view subtitle = "//";
};

// Writes through a temporary file that replaces the old one only when all
// was written and closed, so a failure never harms the file on the disk.
// 0, or -9999 with -308 "Cannot write to file %s" (also when the file
// cannot be created or replaced) or -305 "Cannot close file %s".
[[nodiscard]] ErrorCode SaveApplication(const FileContext& context, std::string_view path, const Application& application,
                                                      SaveCounts* counts = nullptr, const FileOpening& opening = {});

}  // namespace jov
