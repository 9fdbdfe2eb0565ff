#pragma once
// The calculator's character set as it crosses the line: the TRANSIO
// translation codes and the "\" escapes (digraphs or three decimal digits).
// The digraphs are Jovix's own (translate/char_tables.h): what Jovix writes
// as an escape, the calculator reads as the same character.

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::sim {

// Calculator character codes the interpreter knows by name.
namespace cc {
constexpr unsigned char kProgramOpen = 171;   // «
constexpr unsigned char kProgramClose = 187;  // »
constexpr unsigned char kArrow = 141;         // →
constexpr unsigned char kNotEqual = 139;      // ≠
constexpr unsigned char kLessEqual = 137;     // ≤
constexpr unsigned char kGreaterEqual = 138;  // ≥
constexpr unsigned char kSquareRoot = 131;    // √
constexpr unsigned char kPi = 135;            // π
constexpr unsigned char kSyntaxMark = 134;    // ▶, marks the rejected text in KERRM
}  // namespace cc

// Calculator text to line text under a TRANSIO code: 0 nothing, 1 line
// ends (LF becomes CR LF), 2 also codes 128 to 159 as escapes, 3 every code
// from 128 up as an escape. From code 2 up a backslash goes out as "\\" so
// that it comes back as itself. With newlineEscape a line end, and every
// other control code, is sent as an escape ("\010"): a stack display keeps
// each level on one line.
std::string EncodeForLine(std::string_view calc, int transio, bool newlineEscape = false);

// Line text to calculator text under a TRANSIO code: from 1 up CR LF
// becomes LF; from 2 up "\\", "\ddd" and the digraphs become their codes
// (an unknown escape stays as it stands).
std::string DecodeFromLine(std::string_view line, int transio);

}  // namespace jov::sim
