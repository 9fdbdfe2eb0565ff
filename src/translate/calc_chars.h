#pragma once
// One calculator character at a time: its PC form, its escape, and back.
//
// A rendered piece is one PC character, or an escape of 3 or 4 characters
// ("\<<", "\010"). Whether a character shows as itself or as its escape
// depends on the screen (/F) and on where the text goes: text for the
// calculator (force) holds nothing but ASCII and escapes.

#include <array>
#include <cstdint>
#include <string_view>

namespace jov {

// What a translation depends on, read from the start-up options and the
// settings by the caller.
struct CharOptions {
  bool directChars = false;          // /F: the screen shows the calculator's symbols
  bool convertSpecialChars = false;  // setting ConvertSpecialChars: typed digraphs
};

// A rendered piece: at most four characters, NUL-terminated.
struct TextPiece {
  std::array<char, 5> bytes{};
  uint8_t length = 0;

  std::string_view View() const { return {bytes.data(), length}; }
};

// The pieces of the three tables (char_tables.h) by entry index (0 to 31,
// 0 to 96, 0 to 31). With forceEscape every character that has an escape
// is rendered as it.
TextPiece RenderTableA(int index, const CharOptions& options, bool forceEscape);
TextPiece RenderTableB(int index, const CharOptions& options, bool forceEscape);
TextPiece RenderTableC(int index, bool forceEscape);

// A character that came from the calculator, as PC text.
TextPiece CalcCharToText(uint8_t code, const CharOptions& options);

// A PC character as it may stand in PC text; with force, as it must be
// written for the calculator (ASCII and escapes only).
TextPiece PcCharToPortable(uint8_t pcChar, bool force, const CharOptions& options);

// The calculator code of a PC character; 0 when it has none (and then the
// calculator gets its character 0).
uint8_t PcCharToCalc(uint8_t pcChar);

struct EscapeCode {
  uint8_t code;
  int consumed;  // 1 to 4, the backslash included
};

// The calculator code of the escape at the start of `text` (text[0] is the
// backslash). A backslash that starts no escape stands for itself.
EscapeCode ParseEscapeToCalc(std::string_view text);

struct ConvertedPiece {
  TextPiece piece;
  int consumed;
};

// The canonical form of the escape at the start of `text` (text[0] is the
// backslash): the character itself where it may stand directly, a digraph
// escape or a decimal one otherwise. "\", "@" and "/" always stay decimal
// escapes, since in text they would start an escape, a comment or an
// application file directive.
ConvertedPiece CanonicalizeEscape(std::string_view text, const CharOptions& options);

// How many characters the escape at the start of `text` takes when text
// is read back (text[0] is the backslash): 1 when it starts none and the
// backslash stands for itself. Besides the calculator's escapes, text reads
// "\\", "\@" and "\/" as escapes (see CanonicalizeEscape).
int EscapeLength(std::string_view text);

// The typed digraph at the start of `text` (one of ! - < = >) as its
// special character, 2 consumed; otherwise the first character, 1 consumed
// (nothing, 0 consumed, for an empty text).
ConvertedPiece ConvertDigraph(std::string_view text, const CharOptions& options);

// The name of a control-glyph character ("integral", "newline") when the
// screen cannot show it directly; otherwise empty.
std::string_view CharacterName(uint8_t code, const CharOptions& options);

}  // namespace jov
