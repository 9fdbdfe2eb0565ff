/*
 * Creates the character bar, ties it to two menu commands and answers its keys in an edit window.
 * SetUpCharacterBar puts the bar into the program, and the command and key handlers go straight to
 * that object, so it has to run before a command or key reaches them. Menu and keyboard share
 * ShowBar.
 */
#include "startup/charbar_commands.h"

#include "editor/insert_text.h"
#include "platform/key_codes.h"

namespace jov {

namespace {

constexpr uint16_t kF7 = 0x4100;

void ShowBar(InteractiveProgram& program, bool on) {
  (void)program.charBar->Show(on);  // a failure is reported and leaves the bar hidden
}

}  // namespace

int SetUpCharacterBar(InteractiveProgram& program) {
  CharOptions chars;
  chars.directChars = program.session.commandLine.directCharacters;
  program.charBar = std::make_unique<editor::CharacterBar>(*program.windows, *program.ui, chars);
  if (const ErrorCode built = program.charBar->Build(); built != kOk) {
    program.messages.Report(built);
    return built;
  }
  // A bar that cannot be shown does not fail the start-up: the result is still 0 once Build has
  // succeeded.
  if (program.settings.IsOn(SettingId::ShowCharBar)) ShowBar(program, true);
  return 0;
}

void RegisterCharBarCommands(InteractiveProgram& program) {
  // Both handlers keep a reference to the program, so it must outlive their use.
  ui::CommandHandlers& h = program.handlers;
  // The menu flipped ShowCharBar already; the bar follows the new value.
  h.Set(ui::Command::kCharacterBar, [&program](int16_t on) {
    ShowBar(program, on != 0);
    return int16_t{0};
  });
  h.Set(ui::Command::kPasteCharacter, [&program](int16_t) {
    program.charBar->PasteVexonCharacter();
    return int16_t{0};
  });
}

bool HandleCharBarKey(InteractiveProgram& program, editor::WindowManager& windows, editor::ManagedWindow& w,
                      const ui::InputEvent& event) {
  if (event.code != ui::ev::kKey) return false;
  switch (static_cast<uint16_t>(event.param1)) {
    case editor::kInsertCharacterKey:
      // The character's text form, as typed text: no macro escapes.
      editor::InsertText(windows.State(), w.edit, program.charBar->InsertBuffer(), false);
      return true;
    case kF7:
      // F7 flips what the bar reports as shown, not the ShowCharBar setting.
      ShowBar(program, !program.charBar->Shown());
      return true;
    case keys::kAltIns:
      program.charBar->PasteVexonCharacter();
      return true;
    default:
      return false;
  }
}

}  // namespace jov
