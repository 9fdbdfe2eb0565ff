#include "startup/edit_keys.h"

#include "editor/basic_keys.h"
#include "editor/insert_text.h"
#include "editor/search_commands.h"
#include "platform/key_codes.h"
#include "startup/application_commands.h"
#include "startup/program_exit.h"
#include "startup/transfer_setup.h"
#include "startup/variable_commands.h"
#include "status/messages.h"

namespace jov {

namespace {

constexpr uint16_t kF2 = 0x3C00;
constexpr uint16_t kAltF2 = 0x6900;
constexpr uint16_t kF8 = 0x4200;
constexpr uint16_t kShiftF8 = 0x5B00;
constexpr uint16_t kCtrlF8 = 0x6500;
constexpr uint16_t kLastCtrlLetter = 26;

// The keyboard macro of a key pressed with Ctrl or Alt, if it has one.
const Macro* MacroOf(const SettingsTable& settings, const ui::InputEvent& event) {
  if ((event.shift & (keys::kCtrl | keys::kAlt)) == 0) return nullptr;
  const auto key = static_cast<uint16_t>(event.param1);
  if (const Macro* macro = settings.FindMacro(key)) return macro;
  // Ctrl+letter: the letter's place in the alphabet, whatever the scan code.
  const uint16_t ascii = key & 0xFF;
  return ascii >= 1 && ascii <= kLastCtrlLetter && (event.shift & keys::kCtrl) != 0 ? settings.FindMacro(ascii)
                                                                                     : nullptr;
}

void InsertMacro(editor::WindowManager& windows, editor::ManagedWindow& w, const Macro& macro) {
  PackedText text;
  for (const std::string& line : macro.lines) {
    if (text.AppendLine(line) != kOk) return windows.State().messages.Report(msg::kInsufficientMemory);
  }
  editor::InsertText(windows.State(), w.edit, text.Bytes(), true);
}

}  // namespace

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
    if (event.code == ui::ev::kKey) {
      if (const Macro* macro = MacroOf(program.settings, event)) return InsertMacro(windows, w, *macro);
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
      if (key == kF8) {
        SaveAsCommand(program);
        return;
      }
      if (key == kF2) {
        OpenVariableCommand(program);
        return;
      }
      if (key == kAltF2) {
        NewVariableCommand(program);
        return;
      }
      if (editor::HandleSearchKey(*program.searchCommands, key)) return;
      if (HandleTransferKey(program, w, key)) return;
    }
    editor::HandleBasicKey(windows, w, event);
    program.splitFlag = windows.IsSplit() ? 1 : 0;
  };
}

}  // namespace jov
