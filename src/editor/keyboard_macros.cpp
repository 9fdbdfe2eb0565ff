/*
 * Turns a key event into the macro text that the settings hold for it and hands that text to
 * InsertText in macro mode. The return value tells whether the key had a macro, even if inserting
 * it failed.
 */
#include "editor/keyboard_macros.h"

#include "editor/insert_text.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

constexpr uint16_t kLastCtrlLetter = 26;

}  // namespace

const Macro* MacroOfKey(const SettingsTable& settings, const ui::InputEvent& event) {
  if (event.code != ui::ev::kKey || (event.shift & (keys::kCtrl | keys::kAlt)) == 0) return nullptr;
  const auto key = static_cast<uint16_t>(event.param1);
  // The full key code goes first, so a macro set for that exact code wins over the one for the
  // letter. Ctrl+C falls back to 3.
  if (const Macro* macro = settings.FindMacro(key)) return macro;
  // Ctrl+letter: the letter's place in the alphabet, whatever the scan code.
  const uint16_t ascii = key & 0xFF;
  return ascii >= 1 && ascii <= kLastCtrlLetter && (event.shift & keys::kCtrl) != 0 ? settings.FindMacro(ascii)
                                                                                     : nullptr;
}

bool RunKeyboardMacro(EditorState& state, EditWindow& window, const ui::InputEvent& event) {
  const Macro* macro = MacroOfKey(state.settings, event);
  if (macro == nullptr) return false;
  // The whole text is packed before the window is touched, so running out of memory inserts
  // nothing.
  PackedText text;
  for (const std::string& line : macro->lines) {
    if (text.AppendLine(line) != kOk) {
      state.messages.Report(msg::kInsufficientMemory);
      return true;
    }
  }
  InsertText(state, window, text.Bytes(), true);
  return true;
}

}  // namespace jov::editor
