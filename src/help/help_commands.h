#pragma once
// The Help menu and the View menu's Help Window item as menu commands.
//
//   help::RegisterHelpCommands(handlers, helpViewer);
//   menu.BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, helpViewer.OpenFlag());

#include "help/help_viewer.h"
#include "ui/menu_bar.h"

namespace jov::help {

// Contents, Vexon Command Dictionary, Help on Help (the item's argument is
// the topic), Context-Sensitive Help (the active window's word), Last Help,
// and Help Window.
void RegisterHelpCommands(ui::CommandHandlers& handlers, HelpViewer& help, editor::WindowManager& windows);

}  // namespace jov::help
