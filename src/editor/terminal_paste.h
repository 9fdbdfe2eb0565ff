#pragma once
// Text pasted into the terminal, put into the active edit window as a
// block (never as keys): line breaks (CR, LF, CR LF) start new lines, tabs
// become blanks to the next tab stop, characters outside code page 437
// that the calculator has become its text form, and the rest is left out
// with the error tone and a message saying how many.

#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "translate/calc_chars.h"
#include "ui/status_line.h"

namespace jov::editor {

struct PastedBlock {
  std::string packed;  // PackedText bytes; empty when nothing is left
  int dropped = 0;     // characters left out
};

// The block for text pasted at `startColumn`, tab stops every `tabStops`.
PastedBlock PackPastedText(std::u32string_view text, int startColumn, int tabStops, const CharOptions& options);

// The message for `dropped` characters left out.
std::string DroppedCharactersMessage(int dropped);
inline constexpr const char* kPasteTooLongMessage = "Pasted text longer than 256 KB: nothing inserted";

// Inserts pasted text at the cursor of `window` (InsertText, not as a
// macro). Returns the rows added or a negative status (reported).
int PasteFromTerminal(EditorState& state, ui::StatusLine& status, EditWindow& window, std::u32string_view text);
// A paste that was too long: the error tone and the message.
void RefuseLongPaste(EditorState& state, ui::StatusLine& status);

}  // namespace jov::editor
