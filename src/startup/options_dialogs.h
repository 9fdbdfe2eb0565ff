#pragma once
// The Options menu's dialogs: Transfer (the application's installation
// directory, commands after send, angle mode and fraction mark, and
// VarManage), Editor, Colors and Communication. Each edits the settings
// (and the application) only on OK; Cancel changes nothing.

#include <functional>

#include "config/settings.h"
#include "editor/window_manager.h"
#include "translate/calc_chars.h"
#include "ui/user_interface.h"

namespace jov {

struct OptionsContext {
  ui::UserInterface& ui;
  SettingsTable& settings;
  editor::WindowManager& windows;
  bool directChars = false;
  std::function<void(int context)> help;   // the dialogs' Help button and F1
  std::function<void()> loadConversions;   // the command conversion files, when not yet read
};

// Each returns the dialog's result (ui::result::kOk or kCancel) or a
// negative code, already reported.
int TransferOptionsDialog(OptionsContext& context);
int EditorOptionsDialog(OptionsContext& context);
int ColorOptionsDialog(OptionsContext& context);
int CommunicationOptionsDialog(OptionsContext& context);

}  // namespace jov
