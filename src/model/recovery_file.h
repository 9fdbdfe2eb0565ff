#pragma once
// Recovery files: when the terminal goes away, an application with unsaved
// changes is written beside its application file as NAME.SAV (a new
// application as UNTITLED.SAV in the start-up directory), so that the next
// Open of it can offer what was lost.
//
// A recovery file is an application file whose two opening comment lines
// say what it is and whose it is:
//   // Vexon Jovix Recovery File
//   // Application C:\WORK\GAME.APP        (or UNTITLED.APP)
// Only a file that opens so, naming the same application, counts as its
// recovery file. No other file is ever written over: when NAME.SAV is taken
// by one, the first free name of NAME.SA1 to NAME.SA9 and NAME.S10 to
// NAME.S99 is used.
//
// Nothing here touches the screen or the settings file, so the shutdown
// after SIGHUP or SIGTERM can call it once the signal has been noted (not
// from inside the handler: it allocates).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/application.h"
#include "model/model_context.h"
#include "status/messages.h"

namespace jov {

// Writes `application` to its recovery file when it has unsaved changes;
// `startupDir` is the DOS directory Jovix started in. 0 with the file's path
// in `written` (empty when nothing needed saving), or -9999 with -308
// "Cannot write to file %s" (also when every name is taken) or -305 "Cannot
// close file %s", or -301. The application file itself is never touched.
[[nodiscard]] ErrorCode WriteRecoveryFile(const FileContext& context, const Application& application, std::string_view startupDir,
                                          std::string& written);

// The recovery file of the application at `applicationPath` (as Open names
// it; "UNTITLED.APP" for a new application), or nullopt when it has none.
std::optional<std::string> FindRecoveryFile(const FileContext& context, std::string_view applicationPath,
                                            std::string_view startupDir);

// Reads a recovery file as the application it recovers: named
// `applicationPath` and modified, since its changes are still not in the
// application file. Statuses as ReadApplicationFile's.
[[nodiscard]] ErrorCode ReadRecoveryFile(const FileContext& context, std::string_view recoveryPath, std::string_view applicationPath,
                                         std::unique_ptr<Application>& application);

// Deletes the recovery file of `applicationPath`; a file that is not one is
// left alone. 0, or -9999 with -306 "Cannot remove file %s".
[[nodiscard]] ErrorCode RemoveRecoveryFile(const FileContext& context, std::string_view recoveryPath,
                                           std::string_view applicationPath);

}  // namespace jov
