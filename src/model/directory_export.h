#pragma once
// The /D command option: an application file as a Vexon directory file
// (*.VAR), the calculator's text form of one directory holding every
// variable of the application, behind the transfer header.

#include <functional>
#include <string>
#include <string_view>

#include "model/application.h"
#include "model/model_context.h"
#include "model/paths.h"
#include "status/messages.h"

namespace jov {

// The directory file of an application file: C:\WORK\GAME.APP gives
// C:\WORK\GAME.VAR (the extension of the file name is replaced).
std::string DirectoryFileName(std::string_view applicationPath);

// Writes `application` as the directory file `path`. Variables that cannot
// be placed in the directory (paths through HOME or UPDIR, linked ones)
// are skipped, each with a note through `note` (one line, no line end).
// 0, or -9999 with -304, -308 or -305 formatted with `path`; an old file
// of that name stays as it was on failure.
[[nodiscard]] ErrorCode WriteDirectoryFile(const FileContext& context, const Application& application, std::string_view path,
                                           const std::function<void(std::string_view)>& note);

// The whole /D operation on an application file named on the command
// line: resolves it (default extension .APP), reads it, writes the
// directory file beside it. Failures are reported (Report), the notes go
// to the standard output. Returns the exit status: 0, or 2 after a report.
int SaveAsDirectoryFile(const FileContext& context, PathState& paths, std::string_view applicationPath);

// The /D command option as the process entry runs it: the drives of `fs`
// found, then SaveAsDirectoryFile.
int RunDirectoryExport(platform::FileSystem& fs, const SettingsTable& settings, Messages& messages,
                       std::string_view applicationPath, bool directChars = false);

}  // namespace jov
