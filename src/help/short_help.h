#pragma once
// The short help of F1 in menus, dialogs and message boxes: the numbered
// text of JOV2.HLP in a paged message box, fifteen lines a page. A context
// without a text, or a short-help file that cannot be read, only sounds
// the error tone.
//
//   menu.CreateMenuBar(ui::MenuTable(), ..., MenuShortHelp(files, ui), ...);
//   ui.boxes.SetHelp(ShortHelpCallback(files, ui));
//   dialog.SetHelp(ShortHelpCallback(files, ui));

#include <functional>

#include "help/help_files.h"
#include "ui/user_interface.h"

namespace jov::help {

inline constexpr int kShortHelpPageLines = 15;

void ShowShortHelp(const HelpFiles& files, ui::UserInterface& ui, int context);

// The help callback of dialogs and message boxes (they pass their context
// numbers), and of the menu bar (it passes 100 x title + item, which is
// short-help context 900 + that).
std::function<void(int)> ShortHelpCallback(const HelpFiles& files, ui::UserInterface& ui);
std::function<void(int)> MenuShortHelp(const HelpFiles& files, ui::UserInterface& ui);

}  // namespace jov::help
