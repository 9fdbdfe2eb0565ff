#pragma once
// The interactive start-up: the screen, the editor and the menu bar in
// their order, the application named on the command line, then the main
// loop until Exit. Returns the exit status.

#include "config/settings.h"
#include "model/paths.h"
#include "startup/process_entry.h"

namespace jov {

int RunInteractive(const StartupState& state, platform::FileSystem& fs, PathState& paths, SettingsTable& settings);

}  // namespace jov
