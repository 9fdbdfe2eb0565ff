#pragma once
// The application file reader: builds an Application from a *.APP file.
//
// The format: DOS text lines; a line starting with "/" is a directive
// (// comment, /Angle, /FractionMark, /InstallDir, /AutoExec, /Var, /Link),
// every other line is text of the current variable. A first line starting
// with "%%VX:" is the calculator's transfer header and sets the modes.

#include <memory>
#include <string_view>

#include "model/application.h"
#include "model/model_context.h"
#include "status/messages.h"

namespace jov {

struct ReadCounts {
  int32_t variables = 0;  // variables created
  int32_t lines = 0;      // logical lines read (continuations not counted)
};

// Reads the file into a new application named by `path`. On success the
// application is handed over in `application` and 0 returned; on failure
// `application` is left as it was and the status (usually -9999 with the
// message formatted) is returned. Default names for text without a /Var
// line are chosen among the variables of `namingApplication` (Merge), or
// of the application being read when it is null.
[[nodiscard]] ErrorCode ReadApplicationFile(const FileContext& context, std::string_view path,
                                            std::unique_ptr<Application>& application, ReadCounts* counts = nullptr,
                                            const Application* namingApplication = nullptr);

// The same over the bytes of a file held in memory; `path` names the
// application and appears in messages.
[[nodiscard]] ErrorCode ReadApplicationBytes(const FileContext& context, std::string_view path, std::string_view bytes,
                                             std::unique_ptr<Application>& application, ReadCounts* counts = nullptr,
                                             const Application* namingApplication = nullptr);

}  // namespace jov
