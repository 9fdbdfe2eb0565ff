#include "startup/edit_keys.h"

#include "editor/edit_keys.h"
#include "editor/keyboard_macros.h"
#include "platform/key_codes.h"
#include "startup/charbar_commands.h"
#include "startup/transfer_setup.h"
#include "status/messages.h"

namespace jov {

void RunMenuBar(InteractiveProgram& program, const ui::InputEvent& opening) {
  const int result = program.menu->RunMenu(opening);
  if (result < 0) program.messages.Report(result);
  program.messages.SetCommandInProgress(0);
  // The menu left the status line blank; its texts come back.
  program.ui->status.SetStatusText(nullptr, ui::kStatusRestore);
  program.splitFlag = program.windows->IsSplit() ? 1 : 0;
}

editor::EventHandler MakeEditKeyHandler(InteractiveProgram& program) {
  return [&program](editor::WindowManager& windows, editor::ManagedWindow& w, const ui::InputEvent& event) {
    if (event.code == ui::ev::kAltDown) return RunMenuBar(program, event);
    if (HandleCharBarKey(program, windows, w, event)) return;
    if (event.code == ui::ev::kKey && editor::MacroOfKey(program.settings, event) == nullptr) {
      const auto key = static_cast<uint16_t>(event.param1);
      const uint8_t letter = keys::LetterOfAltKey(key);
      if (letter != 0 && (program.settings.AltMacroMask() & (1u << (letter - 'A'))) == 0) {
        // Alt+letter from a terminal that sends no Alt press of its own:
        // the menu opens as if Alt went down, and the letter chooses.
        program.ui->input.PostEvent(program.menu->Window(), ui::ev::kKey, key, 0, 0, event.shift);
        ui::InputEvent alt = event;
        alt.code = ui::ev::kAltDown;
        return RunMenuBar(program, alt);
      }
    }
    if (event.code == ui::ev::kKey && HandleImmediateEnter(program, w, static_cast<uint16_t>(event.param1))) return;
    // The keys, the keyboard macros and the shortcut keys of every command.
    editor::HandleEditKey(windows, w, event, program.handlers);
    program.splitFlag = windows.IsSplit() ? 1 : 0;
  };
}

}  // namespace jov
