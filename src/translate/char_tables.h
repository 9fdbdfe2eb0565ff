#pragma once
// The calculator's character set against PC code page 437.
//
// Jovix keeps text as PC text. Each calculator character is either one PC
// character whose glyph resembles it, or an escape: "\" plus a digraph of
// these tables, or "\" plus three decimal digits. The calculator's own text
// transfer knows the same digraphs, so the tables are shared with vexsim.

#include <array>
#include <cstdint>
#include <string_view>

namespace jov {

// Control-code glyphs. Entry i stands for PC code i, except entries 0, 1
// and 2, which stand for PC 174, 175 and 127 (PC 0 to 2 cannot appear in
// a line). An entry with a name, even the empty one, is shown directly
// only when the screen shows the calculator's symbols (/F).
struct ControlGlyph {
  uint8_t pcCode;
  uint8_t calcCode;         // 0: the PC code has no calculator character
  std::string_view digraph;  // two characters, or empty
  const char* name;         // nullptr: no name
};

inline constexpr int kControlGlyphCount = 32;

inline constexpr std::array<ControlGlyph, kControlGlyphCount> kControlGlyphs = {{
    {174, 171, "<<", nullptr},
    {175, 187, ">>", nullptr},
    {127, 155, "GD", nullptr},
    {3, 0, "", nullptr},
    {4, 0, "", nullptr},
    {5, 254, "", ""},
    {6, 128, "<)", "angle"},
    {7, 0, "", nullptr},
    {8, 129, "x-", "x-bar"},
    {9, 130, ".V", "del"},
    {10, 10, "", "newline"},
    {11, 132, ".S", "integral"},
    {12, 136, ".d", "derivative"},
    {13, 139, "=/", "not="},
    {14, 145, "Gg", "gamma"},
    {15, 148, "Gn", "eta"},
    {16, 134, "|>", nullptr},
    {17, 0, "", nullptr},
    {18, 150, "Gl", "lambda"},
    {19, 151, "Gr", "rho"},
    {20, 182, "", nullptr},
    {21, 167, "", nullptr},
    {22, 154, "Gw", "omega"},
    {23, 156, "PI", "Pi"},
    {24, 144, "|^", nullptr},
    {25, 143, "|v", nullptr},
    {26, 141, "->", nullptr},
    {27, 142, "<-", nullptr},
    {28, 215, ".x", "multiply"},
    {29, 216, "O/", "O-slash"},
    {30, 0, "", nullptr},
    {31, 0, "", nullptr},
}};

// The upper half of the code page, PC 127 to 223: the calculator code of
// each, 0 where there is none. Entries 0, 47 and 48 (PC 127, 174, 175) are
// covered by the control glyphs. From entry 50 (PC 177) on, the PC glyphs
// are box drawings, shown as the character only under /F.
inline constexpr int kUpperFirstPc = 127;
inline constexpr int kUpperCount = 97;
inline constexpr int kUpperDirectOnlyFrom = 50;

inline constexpr std::array<uint8_t, kUpperCount> kUpperCalcCodes = {
    0,   199, 252, 233, 226, 228, 224, 229,  // PC 127..134
    231, 234, 235, 232, 239, 238, 236, 196,  // PC 135..142
    197, 201, 230, 198, 244, 246, 242, 251,  // PC 143..150
    249, 255, 214, 220, 162, 163, 165, 0,    // PC 151..158
    0,   225, 237, 243, 250, 241, 209, 170,  // PC 159..166
    186, 191, 0,   172, 189, 188, 161, 0,    // PC 167..174
    0,   127, 164, 167, 0,   168, 169, 173,  // PC 175..182
    174, 175, 179, 180, 184, 185, 190, 192,  // PC 183..190
    0,   0,   193, 194, 195, 0,   0,   200,  // PC 191..198
    202, 203, 204, 205, 206, 207, 0,   208,  // PC 199..206
    210, 211, 212, 213, 217, 218, 219, 221,  // PC 207..214
    222, 0,   0,   0,   0,   227, 240, 245,  // PC 215..222
    253,                                     // PC 223
};

// The Greek and mathematical glyphs, PC 224 to 255: always shown directly
// except where everything must be an escape (text for the calculator).
struct GreekGlyph {
  uint8_t calcCode;         // 0: none
  std::string_view digraph;  // two characters, or empty
};

inline constexpr int kGreekFirstPc = 224;
inline constexpr int kGreekCount = 32;

inline constexpr std::array<GreekGlyph, kGreekCount> kGreekGlyphs = {{
    {140, "Ga"}, {223, "Gb"}, {0, ""},    {135, "pi"},  // PC 224..227
    {133, "GS"}, {152, "Gs"}, {181, "Gm"}, {153, "Gt"},  // PC 228..231
    {0, ""},    {149, "Gh"}, {157, "GW"}, {146, "Gd"},  // PC 232..235
    {159, "oo"}, {248, ""},   {147, "Ge"}, {0, ""},     // PC 236..239
    {0, ""},    {177, ""},   {138, ">="}, {137, "<="},  // PC 240..243
    {0, ""},    {0, ""},     {247, ":-"}, {0, ""},     // PC 244..247
    {176, "^o"}, {183, ""},   {0, ""},    {131, "v/"},  // PC 248..251
    {0, ""},    {178, ""},   {158, "[]"}, {0, ""},     // PC 252..255
}};

// The digraphs that typing turns into special characters when the setting
// ConvertSpecialChars is on: what is typed, and the PC character it gives.
struct TypedDigraph {
  std::string_view typed;
  uint8_t pcChar;
};

inline constexpr std::array<TypedDigraph, 9> kTypedDigraphs = {{
    {"!=", 13},
    {"<>", 13},
    {"=/", 13},
    {"->", 26},
    {"<<", 174},
    {">>", 175},
    {"<=", 243},
    {">=", 242},
    {"<)", 6},
}};

// Where the digraph (a, b) of an escape "\ab" stands: control glyphs are
// searched first (31 down to 0), then the Greek glyphs. Case matters.
struct DigraphEntry {
  enum Table { kNone, kControl, kGreek } table;
  int index;
};
DigraphEntry FindDigraph(char first, char second);

// The calculator code of the digraph (a, b), or -1 when it is none.
int CalcCodeOfDigraph(char first, char second);

// The digraph the escape of a calculator code uses, or empty when the code
// has none (then its escape is "\" and three digits). Found in the same
// order as CalcCharToText finds the code's PC form.
std::string_view DigraphOfCalcCode(uint8_t code);

// The glyph of a calculator character in Unicode, for drawing the
// calculator's symbols under /F and for vexsim's display: ASCII, the
// mathematical and Greek symbols of 128 to 159 and the Latin-1 letters and
// signs of 160 to 255. Empty for the codes with no glyph of their own
// (control codes, newline, 127): the caller keeps the code page glyph.
// One or two code points (x-bar is x plus a combining macron).
std::u32string_view CalcCharGlyph(uint8_t code);

}  // namespace jov
