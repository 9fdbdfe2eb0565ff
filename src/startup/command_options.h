#pragma once
// The command options: one operation without the screen, its result the
// exit status; every report goes to standard error.

#include "config/settings.h"
#include "platform/dos_fs.h"
#include "startup/process_entry.h"

namespace jov {

int RunCommandOption(const StartupState& state, platform::FileSystem& fs, SettingsTable& settings);

// The interactive start-up, or what stands in for it while the screen is
// not part of this build.
int RunInteractive(const StartupState& state, platform::FileSystem& fs, SettingsTable& settings);

}  // namespace jov
