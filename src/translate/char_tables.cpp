#include "translate/char_tables.h"

namespace jov {

DigraphEntry FindDigraph(char first, char second) {
  auto matches = [&](std::string_view digraph) {
    return digraph.size() == 2 && digraph[0] == first && digraph[1] == second;
  };
  for (int i = kControlGlyphCount - 1; i >= 0; --i) {
    if (matches(kControlGlyphs[i].digraph)) return {DigraphEntry::kControl, i};
  }
  for (int i = kGreekCount - 1; i >= 0; --i) {
    if (matches(kGreekGlyphs[i].digraph)) return {DigraphEntry::kGreek, i};
  }
  return {DigraphEntry::kNone, -1};
}

int CalcCodeOfDigraph(char first, char second) {
  DigraphEntry entry = FindDigraph(first, second);
  switch (entry.table) {
    case DigraphEntry::kControl:
      return kControlGlyphs[entry.index].calcCode;
    case DigraphEntry::kGreek:
      return kGreekGlyphs[entry.index].calcCode;
    case DigraphEntry::kNone:
      break;
  }
  return -1;
}

std::string_view DigraphOfCalcCode(uint8_t code) {
  if (code == 0) return {};
  for (int i = kControlGlyphCount - 1; i >= 0; --i) {
    if (kControlGlyphs[i].calcCode == code) return kControlGlyphs[i].digraph;
  }
  // The upper-half codes have no digraphs, and none of them is also a
  // Greek glyph's code.
  for (int i = kGreekCount - 1; i >= 0; --i) {
    if (kGreekGlyphs[i].calcCode == code) return kGreekGlyphs[i].digraph;
  }
  return {};
}

namespace {

// Calculator codes 128 to 159.
constexpr std::array<std::u32string_view, 32> kSymbolGlyphs = {
    U"\u2220",        U"x\u0304", U"\u2207", U"\u221A",  // angle, x-bar, del, root
    U"\u222B",        U"\u03A3",  U"\u25B6", U"\u03C0",  // integral, Sigma, |>, pi
    U"\u2202",        U"\u2264",  U"\u2265", U"\u2260",  // derivative, <=, >=, not=
    U"\u03B1",        U"\u2192",  U"\u2190", U"\u2193",  // alpha, ->, <-, |v
    U"\u2191",        U"\u03B3",  U"\u03B4", U"\u03B5",  // |^, gamma, delta, epsilon
    U"\u03B7",        U"\u03B8",  U"\u03BB", U"\u03C1",  // eta, theta, lambda, rho
    U"\u03C3",        U"\u03C4",  U"\u03C9", U"\u0394",  // sigma, tau, omega, Delta
    U"\u03A0",        U"\u03A9",  U"\u25A0", U"\u221E",  // Pi, Omega, [], infinity
};

// Calculator codes 160 to 255 are the Latin-1 characters of the same number.
constexpr std::array<char32_t, 96> MakeLatin1() {
  std::array<char32_t, 96> glyphs{};
  for (int i = 0; i < 96; ++i) glyphs[i] = static_cast<char32_t>(160 + i);
  return glyphs;
}
constexpr std::array<char32_t, 96> kLatin1 = MakeLatin1();

constexpr std::array<char32_t, 95> MakeAscii() {
  std::array<char32_t, 95> glyphs{};
  for (int i = 0; i < 95; ++i) glyphs[i] = static_cast<char32_t>(32 + i);
  return glyphs;
}
constexpr std::array<char32_t, 95> kAscii = MakeAscii();

}  // namespace

std::u32string_view CalcCharGlyph(uint8_t code) {
  if (code >= 32 && code <= 126) return {&kAscii[code - 32], 1};
  if (code >= 128 && code <= 159) return kSymbolGlyphs[code - 128];
  if (code >= 160) return {&kLatin1[code - 160], 1};
  return {};
}

}  // namespace jov
