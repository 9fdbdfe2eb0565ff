/*
 * Connects four menu commands to their handlers, three through a shared adapter and Print through
 * its own lambda, which carries the remembered choice.
 */
#include "startup/service_commands.h"

#include <memory>

#include "startup/about_box.h"
#include "startup/custom_editor.h"
#include "startup/dos_shell.h"
#include "startup/print_command.h"

namespace jov {

void RegisterServiceCommands(InteractiveProgram& program) {
  ui::CommandHandlers& h = program.handlers;
  // The handlers hold the program by reference, so it must outlive them.
  const auto command = [&program](int (*run)(InteractiveProgram&)) { return MenuCommand(program, run); };
  h.Set(ui::Command::kDosShell, command(DosShellCommand));
  h.Set(ui::Command::kAbout, command(AboutCommand));
  h.Set(ui::Command::kCustomEditor, command(CustomEditorCommand));
  // The Print dialog's choice lasts from one Print to the next.
  auto printChoice = std::make_shared<int16_t>(kPrintApplication);
  // Print's result is dropped; the handler returns 0 even after a cancel.
  h.Set(ui::Command::kPrint, [&program, printChoice](int16_t) {
    PrintCommand(program, *printChoice);
    return int16_t{0};
  });
}

}  // namespace jov
