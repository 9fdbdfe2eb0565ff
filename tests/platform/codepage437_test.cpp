#include "platform/codepage437.h"

#include <gtest/gtest.h>

namespace jov::platform {
namespace {

TEST(Codepage437, GlyphsOfTheWholeRange) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, 0x0000}, {0x01, 0x263A}, {0x03, 0x2665}, {0x0A, 0x25D9}, {0x1F, 0x25BC},
      {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7},
      {0x9E, 0x20A7}, {0xB3, 0x2502}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE0, 0x03B1},
      {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFF, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
}

TEST(Codepage437, EveryGlyphMapsBackToItsCode) {
  for (int code = 0x20; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
  }
  for (int code = 1; code < 0x20; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
    EXPECT_EQ(UnicodeToCp437(static_cast<char32_t>(code)), code) << "control " << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the code page
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

TEST(Codepage437, Utf8OfCellsAndOfStreamText) {
  const std::string text = "a\x01\xE0\n\xC4\x7F";
  EXPECT_EQ(Cp437ToUtf8(text), "a\u263A\u03B1\u25D9\u2500\u2302");
  // In a stream only line ends and tabs keep their meaning as controls.
  EXPECT_EQ(Cp437TextToUtf8(text), "a\u263A\u03B1\n\u2500\u2302");
}

// The calculator's characters of the control range (\-> is code 26, \<-
// code 27, the error pointer 16, ...) reach a stream as glyphs; a line end
// (LF, CR LF) and a tab stay controls, a CR alone is a character.
TEST(Codepage437, StreamTextShowsEveryCharacterOfTheControlRange) {
  std::string all;
  for (int code = 1; code < 0x20; ++code) all += static_cast<char>(code);
  all += '\x7F';
  const std::string out = Cp437TextToUtf8(all);
  std::string expected;
  for (int code = 1; code < 0x20; ++code) {
    if (code == '\t' || code == '\n')
      expected += static_cast<char>(code);
    else
      AppendUtf8(expected, Cp437ToUnicode(static_cast<uint8_t>(code)));
  }
  AppendUtf8(expected, U'\u2302');
  EXPECT_EQ(out, expected);
  EXPECT_EQ(Cp437TextToUtf8("x\x1A y\x1B[2J\r\nend\r"), "x\u2192 y\u2190[2J\r\nend\u266A");
}

}  // namespace
}  // namespace jov::platform
