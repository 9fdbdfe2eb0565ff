#include "startup/edit_keys.h"

#include "editor/basic_keys.h"
#include "platform/key_codes.h"
#include "startup/application_commands.h"
#include "startup/program_exit.h"
#include "status/messages.h"

namespace jov {

namespace {

constexpr uint16_t kShiftF8 = 0x5B00;
constexpr uint16_t kCtrlF8 = 0x6500;

}  // namespace

void RunMenuBar(InteractiveProgram& program, const ui::InputEvent& opening) {
  const int result = program.menu->RunMenu(opening);
  if (result < 0) Report(result);
  SetCommandInProgress(0);
  // The menu left the status line blank; its texts come back.
  program.ui->status.SetStatusText(nullptr, ui::kStatusRestore);
  program.splitFlag = program.windows->IsSplit() ? 1 : 0;
}

editor::EventHandler MakeEditKeyHandler(InteractiveProgram& program) {
  return [&program](editor::WindowManager& windows, editor::ManagedWindow& w, const ui::InputEvent& event) {
    if (event.code == ui::ev::kAltDown) return RunMenuBar(program, event);
    if (event.code == ui::ev::kKey) {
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
      if (key == kCtrlF8) {
        ExitProgram(program, false);
        return;
      }
      if (key == kShiftF8) {
        SaveCommand(program);
        return;
      }
    }
    editor::HandleBasicKey(windows, w, event);
    program.splitFlag = windows.IsSplit() ? 1 : 0;
  };
}

}  // namespace jov
