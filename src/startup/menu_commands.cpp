/*
 * Fills the program's command handlers and then builds the menu bar over them. The File and
 * variable commands are set here one by one, while the editor, options, character bar, service,
 * transfer and help parts register their own. The order matters: two check flags are bound to
 * fields of the transfer screen and the help viewer, so both must exist by then.
 */
#include "startup/menu_commands.h"

#include "editor/editor_commands.h"
#include "help/help_commands.h"
#include "help/short_help.h"
#include "startup/application_commands.h"
#include "startup/charbar_commands.h"
#include "startup/merge_link_commands.h"
#include "startup/options_commands.h"
#include "startup/program_exit.h"
#include "startup/service_commands.h"
#include "startup/transfer_setup.h"
#include "startup/variable_commands.h"

namespace jov {

int SetUpMenuBar(InteractiveProgram& program) {
  ui::CommandHandlers& h = program.handlers;
  h.Set(ui::Command::kExit, [&program](int16_t) {
    ExitProgram(program, false);
    return int16_t{0};
  });
  const auto command = [&program](int (*run)(InteractiveProgram&)) { return MenuCommand(program, run); };
  h.Set(ui::Command::kNewApplication, command(NewApplicationCommand));
  h.Set(ui::Command::kOpenApplication, command(OpenApplicationCommand));
  h.Set(ui::Command::kSave, command(SaveCommand));
  h.Set(ui::Command::kSaveAs, command(SaveAsCommand));
  h.Set(ui::Command::kMerge, command(MergeCommand));
  h.Set(ui::Command::kLink, command(LinkCommand));
  h.Set(ui::Command::kNewVariable, command(NewVariableCommand));
  h.Set(ui::Command::kNameVariable, command(NameMoveVariableCommand));
  h.Set(ui::Command::kOpenVariable, command(OpenVariableCommand));
  h.Set(ui::Command::kDeleteVariable, command(DeleteVariableCommand));
  editor::RegisterEditorCommands(h, *program.windows);
  RegisterOptionsCommands(program);
  RegisterCharBarCommands(program);
  RegisterServiceCommands(program);
  SetUpTransfers(program);
  help::RegisterHelpCommands(h, *program.helpViewer, *program.windows);
  ui::UserInterface& ui = *program.ui;
  // The program owns this object, so it lives on after this function returns.
  program.searchCommands = std::make_unique<editor::SearchCommands>(
      editor::SearchCommands{*program.windows, ui, program.search, help::ShortHelpCallback(*program.help, ui)});
  editor::SetSearchCommands(h, *program.searchCommands);
  program.menu = std::make_unique<ui::MenuBar>(ui, program.settings, program.handlers);
  // RunMenuBar and the edit key handler update splitFlag in place, so its address, not its value,
  // is handed over.
  program.menu->BindCheckFlag(ui::CheckFlag::kEditWindowSplit, &program.splitFlag);
  program.menu->BindCheckFlag(ui::CheckFlag::kEnhancedTransfer, &program.transfers->enhancedFlag);
  program.menu->BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, program.helpViewer->OpenFlag());
  const int bar = program.menu->CreateMenuBar(ui::MenuTable(), ui.screen.StatusWindow(),
                                              help::MenuShortHelp(*program.help, ui),
                                              program.settings.AltMacroMask(), ui::slot::kSystemText,
                                              ui::slot::kSystemSelect, ui::slot::kShortCutKey,
                                              ui::slot::kShortCutKeySelect, ui::slot::kShadow);
  // BringUpScreen takes any value but 0 as a failure, so a result of 0 or more becomes 0 and only
  // a negative code passes: 5 gives 0, -5 stays -5.
  return bar < 0 ? bar : 0;
}

}  // namespace jov
