/*
 * Checks the conversions between three forms of a character: the calculator's code, the PC
 * character that shows it, and portable text of plain ASCII with backslash escapes. CalcCharToText
 * goes from code to screen text, PcCharToPortable and PcCharToCalc start from a PC character, and
 * ParseEscapeToCalc, CanonicalizeEscape and ConvertDigraph read typed text. The tables fix single
 * results on both screens, and the loops over whole ranges then demand that text, decoded again by
 * DecodeToCalc, gives back the code it came from. The screen setting may change how a character is
 * written, but not its code.
 */
#include "translate/calc_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translate/test_bytes.h"
#include "translate/text_translate.h"

namespace jov {
namespace {

using test::Pc;

const CharOptions kPcScreen{};                    // the PC glyphs: names shown as escapes
const CharOptions kCalcScreen{.directChars = true};  // /F

// Both comparisons are needed for bytes from 128 up: where char is signed they are negative and
// fail the first, where it is unsigned they fail the second.
bool IsPortable(std::string_view text) {
  for (char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// A piece of text converted on either screen, and how much it took.
struct PieceCase {
  std::string text;
  std::string pcScreen;
  std::string calcScreen;
  int consumed;
};

// Runs either converter, as both have the same signature. One consumed value serves both screens:
// how much input is taken must not depend on how the result is shown.
void ExpectPieces(const std::vector<PieceCase>& cases,
                  ConvertedPiece (*convert)(std::string_view, const CharOptions&)) {
  for (const PieceCase& c : cases) {
    ConvertedPiece pc = convert(c.text, kPcScreen);
    EXPECT_EQ(pc.piece.View(), c.pcScreen) << c.text;
    EXPECT_EQ(pc.consumed, c.consumed) << c.text;
    ConvertedPiece calc = convert(c.text, kCalcScreen);
    EXPECT_EQ(calc.piece.View(), c.calcScreen) << c.text;
    EXPECT_EQ(calc.consumed, c.consumed) << c.text;
  }
}

TEST(CalcCharToText, PicksDirectFormOrEscapePerScreen) {
  struct Case {
    int code;
    std::string pcScreen;
    std::string calcScreen;
  };
  // On the PC screen a character with a name is written as an escape, by digraph if it has one and
  // by number otherwise: 128 gives \<) and 10 gives \010. With directChars both become a single PC
  // character. Code 171 has no name, so it is direct on either screen.
  const Case cases[] = {
      {'A', "A", "A"},
      {'\\', "\\", "\\"},               // printable ASCII always stays
      {171, Pc({174}), Pc({174})},      // program bracket, no name
      {128, "\\<)", Pc({6})},           // angle has a name
      {10, "\\010", Pc({10})},          // newline: a name, no digraph
      {254, "\\254", Pc({5})},          // the empty name still counts
      {0, "\\000", "\\000"},
      {1, "\\001", "\\001"},            // in no table
      {160, "\\160", "\\160"},
      {167, Pc({21}), Pc({21})},        // in the control glyphs and the upper half
      {182, Pc({20}), Pc({20})},
      {155, Pc({127}), Pc({127})},
      {127, Pc({176}), Pc({176})},      // upper half below the box drawings
      {199, Pc({128}), Pc({128})},
      {164, "\\164", Pc({177})},        // box drawing position
      {253, "\\253", Pc({223})},
      {140, Pc({224}), Pc({224})},      // Greek glyphs always direct
      {178, Pc({253}), Pc({253})},
  };
  for (const Case& c : cases) {
    // The tables hold int so that a failure prints a number; a uint8_t would be printed as a
    // character.
    auto code = static_cast<uint8_t>(c.code);
    EXPECT_EQ(CalcCharToText(code, kPcScreen).View(), c.pcScreen) << c.code;
    EXPECT_EQ(CalcCharToText(code, kCalcScreen).View(), c.calcScreen) << c.code;
  }
}

TEST(PcCharToPortable, ForceLeavesOnlyAsciiAndEscapes) {
  struct Case {
    int pc;
    std::string pcScreen;
    std::string calcScreen;
    std::string forced;
  };
  // The forced column holds for both screens, since forcing ignores what the screen can show. It
  // prefers the digraph, as 224 gives \Ga, then the decimal escape, as 237 gives \248. A PC
  // character without a calculator character becomes \000.
  const Case cases[] = {
      {'A', "A", "A", "A"},
      {'\\', "\\", "\\", "\\"},
      {224, Pc({224}), Pc({224}), "\\Ga"},
      {237, Pc({237}), Pc({237}), "\\248"},  // Greek glyph without digraph
      {178, "\\167", Pc({178}), "\\167"},
      {128, Pc({128}), Pc({128}), "\\199"},
      {174, Pc({174}), Pc({174}), "\\<<"},
      {175, Pc({175}), Pc({175}), "\\>>"},
      {127, Pc({127}), Pc({127}), "\\GD"},
      {6, "\\<)", Pc({6}), "\\<)"},
      {10, "\\010", Pc({10}), "\\010"},
      {21, Pc({21}), Pc({21}), "\\167"},
      {3, Pc({3}), Pc({3}), "\\000"},        // no calculator character
      {196, "\\000", Pc({196}), "\\000"},
      // PC 1 and 2 have no calculator character either; they must not
      // become the program bracket or Delta of the entries of their number.
      {1, Pc({1}), Pc({1}), "\\000"},
      {2, Pc({2}), Pc({2}), "\\000"},
  };
  for (const Case& c : cases) {
    auto pc = static_cast<uint8_t>(c.pc);
    EXPECT_EQ(PcCharToPortable(pc, false, kPcScreen).View(), c.pcScreen) << c.pc;
    EXPECT_EQ(PcCharToPortable(pc, false, kCalcScreen).View(), c.calcScreen) << c.pc;
    EXPECT_EQ(PcCharToPortable(pc, true, kPcScreen).View(), c.forced) << c.pc;
    EXPECT_EQ(PcCharToPortable(pc, true, kCalcScreen).View(), c.forced) << c.pc;
  }
}

TEST(PcCharToPortable, EveryPcCharacterReachesTheCalculatorAsItsCode) {
  for (int pc = 1; pc < 256; ++pc) {
    // The text is copied into a string in the same statement, while the converted piece it views
    // still exists.
    std::string portable(PcCharToPortable(static_cast<uint8_t>(pc), true, kCalcScreen).View());
    EXPECT_TRUE(IsPortable(portable)) << pc << ": " << portable;
    std::string codes = DecodeToCalc(portable);
    // One code is expected even for characters without a counterpart: \000 decodes to a string
    // holding one zero byte, not to an empty one. The check must stop the test, as codes[0] is
    // read next.
    ASSERT_EQ(codes.size(), 1u) << pc << ": " << portable;
    EXPECT_EQ(static_cast<uint8_t>(codes[0]), PcCharToCalc(static_cast<uint8_t>(pc))) << pc;
  }
}

TEST(PcCharToCalc, MapsEachRange) {
  struct Case {
    int pc;
    int calc;
  };
  // 0 is the answer for PC characters that the calculator lacks, such as 3, 179 and 255, so a
  // result of 0 does not tell them from PC 0 itself.
  const Case cases[] = {{'A', 'A'}, {'~', '~'}, {0, 0},     {1, 0},     {2, 0},
                        {3, 0},     {6, 128},   {10, 10},   {31, 0},    {127, 155},
                        {174, 171}, {175, 187}, {128, 199}, {176, 127}, {223, 253},
                        {224, 140}, {255, 0},   {179, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PcCharToCalc(static_cast<uint8_t>(c.pc)), c.calc) << c.pc;
  }
}

TEST(CalcCharToText, EveryCalculatorCodeComesBackThroughItsText) {
  for (const CharOptions& screen : {kPcScreen, kCalcScreen}) {
    for (int code = 0; code < 256; ++code) {
      std::string text(CalcCharToText(static_cast<uint8_t>(code), screen).View());
      std::string portable = EncodePortable(text);
      EXPECT_TRUE(IsPortable(portable)) << code;
      // Both the screen text and its portable encoding must decode to the code, so text can be
      // stored in either form without loss.
      for (const std::string& form : {text, portable}) {
        std::string codes = DecodeToCalc(form);
        ASSERT_EQ(codes.size(), 1u) << code << ": " << form;
        EXPECT_EQ(static_cast<uint8_t>(codes[0]), code) << code << ": " << form;
      }
    }
  }
}

TEST(CalcCharToText, DirectFormsAreTheCharactersOwnPcCharacter) {
  for (int code = 1; code < 256; ++code) {
    std::string text(CalcCharToText(static_cast<uint8_t>(code), kCalcScreen).View());
    // Longer texts are escapes and have no single PC character to look up.
    if (text.size() != 1 || code == '\\') continue;
    EXPECT_EQ(PcCharToCalc(static_cast<uint8_t>(text[0])), code) << code;
  }
}

TEST(ParseEscapeToCalc, ReadsDecimalDigraphAndLoneBackslash) {
  struct Case {
    std::string text;
    int code;
    int consumed;
  };
  // A decimal escape takes exactly three digits: \1234 is 123 with the 4 left over, and \999 wraps
  // to 999 - 768 = 231. A doubled backslash is taken first, so the 064 after it stays plain text.
  // Whatever fits no form is a backslash, 92, with one character consumed, so the text behind it
  // is read on its own.
  const Case cases[] = {
      {"\\->", 141, 3},   {"\\<<x", 171, 3}, {"\\Ga", 140, 3},  {"\\[]", 158, 3},
      {"\\255", 255, 4},  {"\\000", 0, 4},   {"\\999", 231, 4}, {"\\1234", 123, 4},
      {"\\\\", 92, 2},    {"\\\\064", 92, 2},
      {"\\9a", 92, 1},    {"\\12", 92, 1},   {"\\", 92, 1},     {"\\G", 92, 1},
      {"\\ga", 92, 1},    {"\\@", 92, 1},    {"\\<>", 92, 1},
  };
  for (const Case& c : cases) {
    EscapeCode escape = ParseEscapeToCalc(c.text);
    EXPECT_EQ(escape.code, c.code) << c.text;
    EXPECT_EQ(escape.consumed, c.consumed) << c.text;
  }
}

TEST(CanonicalizeEscape, GivesTheFormTextKeeps) {
  // Here \@ and \/ are taken as pairs, while ParseEscapeToCalc sees just a backslash in \@. The
  // wrapped numbers below are 303 - 256 = 47, 320 - 256 = 64 and 348 - 256 = 92, the codes of "/",
  // "@" and the backslash; 321 gives 65 and may turn into a plain A.
  const std::vector<PieceCase> cases = {
      {"\\@", "\\064", "\\064", 2},
      {"\\\\", "\\092", "\\092", 2},
      {"\\/", "\\047", "\\047", 2},
      {"\\064", "\\064", "\\064", 4},
      {"\\047", "\\047", "\\047", 4},
      {"\\092", "\\092", "\\092", 4},
      {"\\171", Pc({174}), Pc({174}), 4},
      {"\\065", "A", "A", 4},
      {"\\010", "\\010", Pc({10}), 4},
      {"\\000", "\\000", "\\000", 4},
      {"\\167", Pc({21}), Pc({21}), 4},
      {"\\178", Pc({253}), Pc({253}), 4},
      // Beyond 255 the number wraps; where it wraps to "/", "@" or "\"
      // the escape must stay, or a directive, comment or escape appears.
      {"\\303", "\\047", "\\047", 4},
      {"\\320", "\\064", "\\064", 4},
      {"\\348", "\\092", "\\092", 4},
      {"\\321", "A", "A", 4},
      {"\\<)", "\\<)", Pc({6}), 3},
      {"\\.S", "\\.S", Pc({11}), 3},
      {"\\<<", Pc({174}), Pc({174}), 3},
      {"\\Ga", Pc({224}), Pc({224}), 3},
      {"\\x", "\\", "\\", 1},
      {"\\12", "\\", "\\", 1},
      {"\\", "\\", "\\", 1},
  };
  ExpectPieces(cases, CanonicalizeEscape);
}

TEST(CanonicalizeEscape, EveryDecimalEscapeKeepsItsCode) {
  for (const CharOptions& screen : {kPcScreen, kCalcScreen}) {
    for (int number = 0; number < 1000; ++number) {
      // Backslash, three digits and the closing zero fill the five bytes exactly, so number must
      // stay below 1000.
      char text[5];
      snprintf(text, sizeof text, "\\%03d", number);
      std::string canonical(CanonicalizeEscape(text, screen).piece.View());
      std::string codes = DecodeToCalc(canonical);
      ASSERT_EQ(codes.size(), 1u) << text << " -> " << canonical;
      // The canonical form may be an escape or the bare character; decoded, either must give the
      // number modulo 256.
      EXPECT_EQ(static_cast<uint8_t>(codes[0]), number % 256) << text << " -> " << canonical;
    }
  }
}

TEST(ConvertDigraph, TurnsTypedPairsIntoSpecialCharacters) {
  // Typed pairs have no backslash, and several may mean one character: !=, <> and =/ all give PC
  // 13. Without a match the first character comes back alone with 1 consumed, so that the second
  // can still begin a pair.
  const std::vector<PieceCase> cases = {
      {"!=", "\\=/", Pc({13}), 2},  {"<>", "\\=/", Pc({13}), 2}, {"=/", "\\=/", Pc({13}), 2},
      {"->", Pc({26}), Pc({26}), 2}, {"<<", Pc({174}), Pc({174}), 2},
      {">>x", Pc({175}), Pc({175}), 2}, {"<=", Pc({243}), Pc({243}), 2},
      {">=", Pc({242}), Pc({242}), 2}, {"<)", "\\<)", Pc({6}), 2},
      {"<-", "<", "<", 1},  // an escape digraph, not a typed one
      {"==", "=", "=", 1},  {"-", "-", "-", 1},   {"!", "!", "!", 1},
  };
  ExpectPieces(cases, ConvertDigraph);
}

TEST(CharacterName, NamesOnlyWhatTheScreenCannotShow) {
  struct Case {
    int code;
    std::string pcScreen;
  };
  // An empty name does not prove that the PC screen shows the character directly: 0 and 254 have
  // none here, yet CalcCharToText writes them as \000 and \254.
  const Case cases[] = {{128, "angle"}, {10, "newline"}, {132, "integral"}, {156, "Pi"},
                        {216, "O-slash"}, {254, ""},    {171, ""},        {182, ""},
                        {140, ""},      {0, ""},        {'A', ""}};
  for (const Case& c : cases) {
    auto code = static_cast<uint8_t>(c.code);
    EXPECT_EQ(CharacterName(code, kPcScreen), c.pcScreen) << c.code;
    EXPECT_EQ(CharacterName(code, kCalcScreen), "") << c.code;
  }
}

}  // namespace
}  // namespace jov
