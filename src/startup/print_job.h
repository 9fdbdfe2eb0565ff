#pragma once
// A print job: what is printed is first written into a temporary file
// (PRINT.PRT in a directory of its own under the temporary directory),
// then copied line by line to the printer LPT1 after a heading and an
// empty line. The temporary file and its directory are gone afterwards,
// whatever happened.

#include <string>
#include <string_view>

#include "model/application.h"
#include "model/model_context.h"
#include "status/messages.h"

namespace jov {

struct PrintJob {
  std::string heading;
  const Application* application = nullptr;  // printed in the application file format,
  const Variable* variable = nullptr;        // or only this variable's lines
};

// 0; -313 "Cannot print" when the printer cannot be opened or fails; the
// file errors of the temporary file (-308, -307, -305, -306) with its path.
[[nodiscard]] ErrorCode PrintThroughTemporaryFile(const FileContext& files, std::string_view temporaryDirectory,
                                                  const PrintJob& job);

}  // namespace jov
