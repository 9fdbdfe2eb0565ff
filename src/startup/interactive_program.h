#pragma once
// The interactive program's state, made once by the interactive start-up
// and handed to the parts that run it: the terminal and its kit, the user
// interface, the editor's windows, the command conversions, the help files
// and the menu bar, over the run's file system, paths and settings.

#include <cstdint>
#include <memory>
#include <string>

#include "config/settings.h"
#include "editor/command_files.h"
#include "editor/window_manager.h"
#include "help/help_files.h"
#include "kit/terminal_kit.h"
#include "model/model_context.h"
#include "model/paths.h"
#include "platform/clock.h"
#include "startup/process_entry.h"
#include "ui/menu_bar.h"
#include "ui/user_interface.h"

namespace jov {

struct InteractiveProgram {
  InteractiveProgram(const StartupState& startupState, platform::FileSystem& fileSystem, PathState& pathState,
                     SettingsTable& settingsTable)
      : startup(startupState), fs(fileSystem), paths(pathState), settings(settingsTable) {}

  FileContext Files() const { return FileContext{fs, settings, startup.commandLine.directCharacters}; }
  Application& CurrentApplication() { return windows->CurrentApplication(); }

  const StartupState& startup;
  platform::FileSystem& fs;
  PathState& paths;
  SettingsTable& settings;

  platform::MonotonicClock clock;
  std::unique_ptr<kit::TerminalKit> terminal;
  std::unique_ptr<ui::UserInterface> ui;
  std::unique_ptr<help::HelpFiles> help;
  editor::CommandConversions conversions;
  std::unique_ptr<editor::WindowManager> windows;
  ui::CommandHandlers handlers;
  std::unique_ptr<ui::MenuBar> menu;
  int16_t splitFlag = 0;  // the View menu's Split Edit Window mark

  bool exitRequested = false;
  int exitStatus = kExitSuccess;
};

}  // namespace jov
