#pragma once
// The command options: one operation without the screen, its result the
// exit status; every report goes to standard error.

#include "config/settings.h"
#include "model/paths.h"
#include "startup/process_entry.h"

namespace jov {

int RunCommandOption(const StartupState& state, platform::FileSystem& fs, PathState& paths,
                     SettingsTable& settings);

}  // namespace jov
