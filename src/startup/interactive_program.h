#pragma once
// The interactive program's state, made once by the interactive start-up
// and handed to the parts that run it: the terminal and its kit, the user
// interface, the editor's windows, the command conversions, the help files
// and their viewer, and the menu bar, over the run's session (file system, paths, settings,
// messages, command line, directories).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config/settings.h"
#include "editor/character_bar.h"
#include "editor/command_files.h"
#include "editor/search_commands.h"
#include "editor/window_manager.h"
#include "help/help_files.h"
#include "help/help_viewer.h"
#include "kit/terminal_kit.h"
#include "model/model_context.h"
#include "model/paths.h"
#include "platform/clock.h"
#include "startup/disk_stamp.h"
#include "startup/open_file_mark.h"
#include "startup/process_entry.h"
#include "startup/session.h"
#include "transfer_ui/transfer_screen.h"
#include "ui/application_file_dialogs.h"
#include "ui/menu_bar.h"
#include "ui/user_interface.h"

namespace jov {

struct InteractiveProgram {
  explicit InteractiveProgram(Session& run)
      : session(run), fs(run.fs), paths(run.paths), settings(run.settings), messages(run.messages) {}

  FileContext Files() const { return FileContext{fs, settings, messages, session.commandLine.directCharacters}; }
  Application& CurrentApplication() { return windows->CurrentApplication(); }

  Session& session;
  platform::FileSystem& fs;
  PathState& paths;
  SettingsTable& settings;
  Messages& messages;

  platform::MonotonicClock clock;
  std::unique_ptr<kit::TerminalKit> terminal;
  std::unique_ptr<ui::UserInterface> ui;
  std::unique_ptr<help::HelpFiles> help;
  editor::CommandConversions conversions;
  std::unique_ptr<editor::WindowManager> windows;
  std::unique_ptr<editor::CharacterBar> charBar;
  std::unique_ptr<help::HelpViewer> helpViewer;  // goes before the windows it is installed in
  editor::SearchState search;  // kept from one search to the next
  std::unique_ptr<editor::SearchCommands> searchCommands;
  std::unique_ptr<transfer_ui::TransferScreen> transfers;
  ui::CommandHandlers handlers;
  std::unique_ptr<ui::MenuBar> menu;
  int16_t splitFlag = 0;  // the View menu's Split Edit Window mark
  int16_t mergeChoice = ui::kMergeAsText;  // kept from one Merge to the next
  // The application file as it was when last read or saved (none: it did
  // not exist), and which file that was.
  std::string stampedPath;
  std::optional<DiskStamp> diskStamp;
  OpenFileMark openFile;  // the application file is open here

  bool exitRequested = false;
  int exitStatus = kExitSuccess;
};

// A menu command that reports its own failures, as a menu handler: its
// result is not the menu's business.
inline ui::CommandHandler MenuCommand(InteractiveProgram& program, int (*run)(InteractiveProgram&)) {
  return [&program, run](int16_t) {
    run(program);
    return int16_t{0};
  };
}

}  // namespace jov
