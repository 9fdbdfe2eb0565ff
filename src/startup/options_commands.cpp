/*
 * Turns each Options dialog into a menu handler that builds a new OptionsContext from the program
 * at every call and drops the dialog's result.
 */
#include "startup/options_commands.h"

#include "help/short_help.h"
#include "startup/options_dialogs.h"

namespace jov {

void RegisterOptionsCommands(InteractiveProgram& program) {
  // The handler copies `run`, since the parameter ends with this call; it holds the program by
  // reference, and the program owns the handlers.
  const auto command = [&program](int (*run)(OptionsContext&)) {
    return [&program, run](int16_t) {
      InteractiveProgram& p = program;
      OptionsContext context{*p.ui, p.settings, *p.windows, p.session.commandLine.directCharacters,
                             help::ShortHelpCallback(*p.help, *p.ui), [&p] {
                               // Reloads the conversions in place; the editor dialog calls this
                               // after storing its settings, so Load gets the new ones.
                               CharOptions chars;
                               chars.directChars = p.session.commandLine.directCharacters;
                               p.conversions.Load(p.fs, p.messages, p.session.directories.utilities, p.settings,
                                                  chars);
                             }};
      run(context);  // reports its own failures
      return int16_t{0};
    };
  };
  ui::CommandHandlers& h = program.handlers;
  h.Set(ui::Command::kTransferOptions, command(TransferOptionsDialog));
  h.Set(ui::Command::kEditorOptions, command(EditorOptionsDialog));
  h.Set(ui::Command::kColorOptions, command(ColorOptionsDialog));
  h.Set(ui::Command::kCommunicationOptions, command(CommunicationOptionsDialog));
}

}  // namespace jov
