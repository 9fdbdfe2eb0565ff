#pragma once
// Whole texts: normalising what was typed or read, and the two directions
// to the calculator.

#include <string>
#include <string_view>

#include "translate/calc_chars.h"

namespace jov {

// Gives every escape its canonical form and, with `digraphs` and the
// setting ConvertSpecialChars on, turns typed digraphs (<< -> >= ...) into
// their special characters. The in-place form replaces `text`; `out` may be
// the text itself. A backslash that starts no escape stays one: where what
// follows would join it, it becomes "\092".
void TranslateText(std::string& text, bool digraphs, const CharOptions& options);
void TranslateText(std::string_view text, std::string& out, bool digraphs,
                   const CharOptions& options);

// PC text to calculator codes, one byte per calculator character. Code 0
// may occur (from "\000" or a PC character without calculator character).
std::string DecodeToCalc(std::string_view pcText);

// PC text as it is written for the calculator and into files: printable
// ASCII and escapes only. Use it for whole texts rather than
// PcCharToPortable per character: it also keeps a lone backslash from
// joining what follows it into an escape ("\092" instead), whether the
// calculator or a text file reads it. The second form writes into `out`.
std::string EncodePortable(std::string_view pcText);
void EncodePortable(std::string_view pcText, std::string& out);

// True when EncodePortable gives the text back as it stands.
bool IsPortable(std::string_view pcText);

}  // namespace jov
