/*
 * Translates single characters between calculator codes, PC characters and backslash escapes,
 * using the three tables of char_tables.h. The two text directions, CalcCharToText and
 * PcCharToPortable, pick a table entry and leave the choice between character and escape to the
 * RenderTable functions. The parsing functions take text that starts at a backslash and report how
 * many characters they used, so a caller can step through a line. Nothing is kept between calls;
 * the options decide only how a character is shown.
 */
#include "translate/calc_chars.h"

#include "translate/char_tables.h"

namespace jov {
namespace {

// The bytes start zeroed and a piece holds at most four characters, so the fifth byte stays the
// closing NUL in each of these builders.
TextPiece Single(uint8_t c) {
  TextPiece piece;
  piece.bytes[0] = static_cast<char>(c);
  piece.length = 1;
  return piece;
}

// "\" and three decimal digits.
TextPiece DecimalEscape(uint8_t code) {
  // Leading zeros are kept, so the escape is four characters long for each code: 10 gives "\010".
  TextPiece piece;
  piece.bytes[0] = '\\';
  piece.bytes[1] = static_cast<char>('0' + code / 100);
  piece.bytes[2] = static_cast<char>('0' + code / 10 % 10);
  piece.bytes[3] = static_cast<char>('0' + code % 10);
  piece.length = 4;
  return piece;
}

// The digraph must be empty or have two characters, as in the tables; an empty one falls back to
// the decimal form.
TextPiece Escape(std::string_view digraph, uint8_t code) {
  if (digraph.empty()) return DecimalEscape(code);
  TextPiece piece;
  piece.bytes[0] = '\\';
  piece.bytes[1] = digraph[0];
  piece.bytes[2] = digraph[1];
  piece.length = 3;
  return piece;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPrintableAscii(uint8_t c) { return c >= 32 && c <= 126; }

// The three characters that text keeps as decimal escapes: a plain one
// would start an escape, a comment or an application file directive.
bool KeptDecimal(uint8_t code) { return code == '\\' || code == '@' || code == '/'; }

}  // namespace

TextPiece RenderTableA(int index, const CharOptions& options, bool forceEscape) {
  const ControlGlyph& entry = kControlGlyphs[index];
  // The test is for a null name, not an empty one. PC 5 has the name "" and no digraph, so without
  // directChars it becomes "\254", while PC 16 has no name and stays a character unless forced.
  bool escape = (!options.directChars && entry.name != nullptr) || forceEscape;
  if (escape) return Escape(entry.digraph, entry.calcCode);
  return Single(entry.pcCode);
}

TextPiece RenderTableB(int index, const CharOptions& options, bool forceEscape) {
  // Entry 50 is PC 177 with code 164: "\164" without directChars, the character itself with it.
  // Entry 49 (PC 176) is shown directly in both cases unless forced.
  bool escape = (!options.directChars && index >= kUpperDirectOnlyFrom) || forceEscape;
  if (escape) return DecimalEscape(kUpperCalcCodes[index]);
  return Single(static_cast<uint8_t>(kUpperFirstPc + index));
}

TextPiece RenderTableC(int index, bool forceEscape) {
  const GreekGlyph& entry = kGreekGlyphs[index];
  if (forceEscape) return Escape(entry.digraph, entry.calcCode);
  return Single(static_cast<uint8_t>(kGreekFirstPc + index));
}

TextPiece CalcCharToText(uint8_t code, const CharOptions& options) {
  if (IsPrintableAscii(code)) return Single(code);
  // Code 0 would also match every table entry without a calculator
  // character.
  if (code == 0) return DecimalEscape(0);
  // The table order decides codes that occur twice. Code 167 is in control entry 21 and also at PC
  // 178; the control glyphs come first, so it becomes PC 21. CharacterName relies on this order
  // too.
  for (int i = kControlGlyphCount - 1; i >= 0; --i) {
    if (kControlGlyphs[i].calcCode == code) return RenderTableA(i, options, false);
  }
  for (int i = kUpperCount - 1; i >= 0; --i) {
    if (kUpperCalcCodes[i] == code) return RenderTableB(i, options, false);
  }
  for (int i = kGreekCount - 1; i >= 0; --i) {
    if (kGreekGlyphs[i].calcCode == code) return RenderTableC(i, false);
  }
  // Codes in none of the tables still survive as text: code 1 becomes "\001".
  return DecimalEscape(code);
}

TextPiece PcCharToPortable(uint8_t pcChar, bool force, const CharOptions& options) {
  if (IsPrintableAscii(pcChar)) return Single(pcChar);
  if (pcChar >= kGreekFirstPc) return RenderTableC(pcChar - kGreekFirstPc, force);
  // PC 0 to 2 have no calculator character. The control-glyph entries of
  // those numbers stand for the program brackets and PC 127, which a
  // stray control character must not turn into.
  if (pcChar <= 2) return force ? DecimalEscape(0) : Single(pcChar);
  if (pcChar < 32) return RenderTableA(pcChar, options, force);
  // PC 174, 175 and 127 must be caught before the upper table, which has 0 for them; forced, they
  // would come out as "\000" instead of "\<<", "\>>" and "\GD".
  if (pcChar == 174) return RenderTableA(0, options, force);
  if (pcChar == 175) return RenderTableA(1, options, force);
  if (pcChar == 127) return RenderTableA(2, options, force);
  return RenderTableB(pcChar - kUpperFirstPc, options, force);
}

uint8_t PcCharToCalc(uint8_t pcChar) {
  if (IsPrintableAscii(pcChar)) return pcChar;
  // Entries 0 to 2 belong to other PC characters, so without this line PC 0 would turn into code
  // 171.
  if (pcChar <= 2) return 0;
  if (pcChar < 32) return kControlGlyphs[pcChar].calcCode;
  if (pcChar == 127) return kControlGlyphs[2].calcCode;
  if (pcChar == 174) return kControlGlyphs[0].calcCode;
  if (pcChar == 175) return kControlGlyphs[1].calcCode;
  if (pcChar >= kGreekFirstPc) return kGreekGlyphs[pcChar - kGreekFirstPc].calcCode;
  return kUpperCalcCodes[pcChar - kUpperFirstPc];
}

EscapeCode ParseEscapeToCalc(std::string_view text) {
  if (text.size() >= 2 && text[1] == '\\') return {'\\', 2};
  // Three digits are needed and the size is tested before they are read. "\300" gives 300 - 256 =
  // 44 with 4 consumed, while "\12" is no escape and gives the backslash alone.
  if (text.size() >= 4 && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3])) {
    int number = (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    return {static_cast<uint8_t>(number % 256), 4};
  }
  if (text.size() >= 3 && !IsDigit(text[1])) {
    int code = CalcCodeOfDigraph(text[1], text[2]);
    if (code >= 0) return {static_cast<uint8_t>(code), 3};
  }
  return {'\\', 1};
}

ConvertedPiece CanonicalizeEscape(std::string_view text, const CharOptions& options) {
  // This comes first so that "\@" becomes "\064" with 2 consumed. ParseEscapeToCalc takes only the
  // backslash there, so the two lengths are not interchangeable.
  if (text.size() >= 2 && KeptDecimal(static_cast<uint8_t>(text[1]))) {
    return {DecimalEscape(static_cast<uint8_t>(text[1])), 2};
  }
  if (text.size() >= 4 && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3])) {
    // Numbers beyond 255 wrap as the calculator reads them; one that wraps
    // to "\", "@" or "/" stays an escape like the plain ones.
    uint8_t code = ParseEscapeToCalc(text).code;
    // For example, "\348" wraps to 92, the backslash, and is written as "\092"; "\065" simply
    // becomes "A".
    if (KeptDecimal(code)) return {DecimalEscape(code), 4};
    return {CalcCharToText(code, options), 4};
  }
  if (text.size() >= 3) {
    DigraphEntry entry = FindDigraph(text[1], text[2]);
    if (entry.table == DigraphEntry::kControl) {
      return {RenderTableA(entry.index, options, false), 3};
    }
    if (entry.table == DigraphEntry::kGreek) return {RenderTableC(entry.index, false), 3};
  }
  return {Single('\\'), 1};
}

// The options change only the rendered piece, never the count, so default ones will do.
int EscapeLength(std::string_view text) { return CanonicalizeEscape(text, CharOptions{}).consumed; }

// The setting convertSpecialChars is not tested here, so the caller has to decide whether digraphs
// apply. Typed "!=" gives PC 13, which without directChars is rendered as the escape "\=/".
ConvertedPiece ConvertDigraph(std::string_view text, const CharOptions& options) {
  if (text.size() >= 2) {
    for (const TypedDigraph& digraph : kTypedDigraphs) {
      if (text.substr(0, 2) == digraph.typed) {
        return {PcCharToPortable(digraph.pcChar, false, options), 2};
      }
    }
  }
  if (text.empty()) return {TextPiece{}, 0};
  return {Single(static_cast<uint8_t>(text[0])), 1};
}

std::string_view CharacterName(uint8_t code, const CharOptions& options) {
  for (int i = kControlGlyphCount - 1; i >= 0; --i) {
    const ControlGlyph& entry = kControlGlyphs[i];
    if (entry.calcCode != code) continue;
    // CalcCharToText renders a control-glyph code from this entry, as an
    // escape exactly when it has a name and the screen lacks the symbols.
    if (entry.name != nullptr && !options.directChars) return entry.name;
    // The search ends at the first match, named or not. Code 0 matches entry 31, which has no
    // name, and so gives an empty result.
    return {};
  }
  return {};
}

}  // namespace jov
