/*
 * Checks the three conversions of text with calculator characters: normalising a typed line,
 * decoding it to calculator codes, and encoding it in printable ASCII. Tables fix the exact
 * spellings. Random texts then check the rule that ties them together: normalising or encoding may
 * change how a character is written, but DecodeToCalc must still give the same codes.
 */
#include "translate/text_translate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "translate/test_bytes.h"

namespace jov {
namespace {

using test::Pc;

// directChars picks the form of some characters: "!=" becomes the escape \=/ without it and byte
// 13 with it. Typed digraphs are converted only when both convertSpecialChars and the digraphs
// argument are true.
const CharOptions kTyping{.directChars = false, .convertSpecialChars = true};
const CharOptions kTypingCalcScreen{.directChars = true, .convertSpecialChars = true};
const CharOptions kNoTypedDigraphs{.directChars = false, .convertSpecialChars = false};

std::string Translated(std::string text, bool digraphs, const CharOptions& options) {
  TranslateText(text, digraphs, options);
  return text;
}

TEST(TranslateText, NormalisesEscapesAndTypedDigraphs) {
  struct Case {
    std::string text;
    bool digraphs;
    CharOptions options;
    std::string expected;
  };
  // Digraphs are taken from the left, so "<<=" gives 174 and "=", not "<" and a less-or-equal
  // sign. The \092 cases protect a lone backslash: in \1\050\051 the codes 50 and 51 are "2" and
  // "3", and a plain backslash would leave \123, a single escape.
  const Case cases[] = {
      {"<< 1 >>", true, kTyping, Pc({174}) + " 1 " + Pc({175})},
      {"<< 1 >>", true, kNoTypedDigraphs, "<< 1 >>"},
      {"<< 1 >>", false, kTyping, "<< 1 >>"},
      {"a->b", true, kTyping, "a" + Pc({26}) + "b"},
      {"a!=b", true, kTyping, "a\\=/b"},
      {"a!=b", true, kTypingCalcScreen, "a" + Pc({13}) + "b"},
      {"X<=Y>=Z", true, kTyping, "X" + Pc({243}) + "Y" + Pc({242}) + "Z"},
      {"<<=", true, kTyping, Pc({174}) + "="},
      {"a<-b", true, kTyping, "a<-b"},
      // Escapes are normalised with or without typed digraphs.
      {"A\\@B", false, kNoTypedDigraphs, "A\\064B"},
      {"\\\\", false, kNoTypedDigraphs, "\\092"},
      {"/\\/", false, kNoTypedDigraphs, "/\\047"},
      {"x \\<< y", false, kNoTypedDigraphs, "x " + Pc({174}) + " y"},
      {"\\065\\066", false, kNoTypedDigraphs, "AB"},
      {"\\<)", false, kNoTypedDigraphs, "\\<)"},
      {"\\<)", false, kTypingCalcScreen, Pc({6})},
      {"\\->", true, kTyping, Pc({26})},
      // Characters are copied, not rendered again.
      {Pc({224, 196}), true, kTyping, Pc({224, 196})},
      // A backslash that starts no escape stays, also as a cut line's mark.
      {"\\x<<", true, kTyping, "\\x" + Pc({174})},
      {"end\\", true, kTyping, "end\\"},
      {"\\1", false, kNoTypedDigraphs, "\\1"},
      // ... but must not join an escape that follows it.
      {"\\<>", true, kTyping, "\\092\\=/"},
      {"\\!=", true, kTyping, "\\092\\=/"},
      {"\\G\\097", false, kNoTypedDigraphs, "\\092Ga"},
      {"\\1\\050\\051", false, kNoTypedDigraphs, "\\092123"},
      {"\\<>", true, kTypingCalcScreen, "\\" + Pc({13})},
  };
  for (const Case& c : cases) {
    // The old content must be replaced, not appended to.
    std::string out = "stale";
    TranslateText(c.text, out, c.digraphs, c.options);
    EXPECT_EQ(out, c.expected) << c.text;
    EXPECT_EQ(Translated(c.text, c.digraphs, c.options), c.expected) << c.text;
    // Committing a line again leaves it as it is.
    EXPECT_EQ(Translated(c.expected, c.digraphs, c.options), c.expected) << c.text;
  }
}

TEST(DecodeToCalc, GivesOneCodePerCalculatorCharacter) {
  struct Case {
    std::string text;
    std::string codes;
  };
  // A number above 255 keeps its low eight bits: 999 - 3 * 256 = 231. An incomplete escape such as
  // \12 stays as separate characters, and so does \@, which TranslateText would turn into \064.
  const Case cases[] = {
      {"A\\<<B", Pc({65, 171, 66})},
      {Pc({174}) + "1" + Pc({175}), Pc({171, '1', 187})},
      {"\\000A", Pc({0, 'A'})},
      {"\\", "\\"},
      {"x\\12", "x\\12"},
      {"\\\\<<", "\\<<"},
      {"\\@", "\\@"},
      {"\\999\\Ga", Pc({231, 140})},
      {Pc({196}), Pc({0})},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeToCalc(c.text), c.codes) << c.text;
  }
}

TEST(EncodePortable, WritesEveryOtherCharacterAsEscape) {
  struct Case {
    std::string text;
    std::string portable;
  };
  // A character without a named escape gets three decimal digits, and the number is the
  // calculator's code, not the PC byte: 178 is written \167. A doubled backslash is already a
  // complete escape, so \Ga may follow it directly.
  const Case cases[] = {
      {Pc({174}) + " 1 " + Pc({175}), "\\<< 1 \\>>"},
      {"A\\<<B \\092 \\\\", "A\\<<B \\092 \\\\"},
      {Pc({6, 10, 224, 237, 178}), "\\<)\\010\\Ga\\248\\167"},
      {"end\\", "end\\"},
      {"\\x", "\\x"},
      // A lone backslash must not join the escape of the next character.
      {"\\" + Pc({224}), "\\092\\Ga"},
      {"\\" + Pc({174}) + "\\", "\\092\\<<\\"},
      {"\\\\" + Pc({224}), "\\\\\\Ga"},
      // Text reads "\@" and "\/" as escapes too.
      {"x\\@ \\/", "x\\092@ \\092/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodePortable(c.text), c.portable) << c.text;
  }
}

// Texts from an alphabet that makes escapes, near-escapes and characters
// that become escapes meet.
std::vector<std::string> TrickyTexts() {
  const std::vector<std::string> alphabet = {"\\", "0", "1", "9", "G", "a", "<", ")", "@",
                                             "/", Pc({174}), Pc({224}), Pc({6}), Pc({1}),
                                             Pc({178}), " ",
                                             // escapes of the characters above
                                             "\\049", "\\071", "\\097", "\\060"};
  // The generator is local and its seed fixed, so each call returns the same 20000 texts.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 9);
  std::vector<std::string> texts;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += alphabet[pick(random)];
    texts.push_back(text);
  }
  return texts;
}

TEST(TranslateText, NormalisingKeepsWhatTheCalculatorGets) {
  // Digraphs stay off here, since converting them would rightly change the codes; the two option
  // sets cover both values of directChars.
  for (const CharOptions& screen : {kNoTypedDigraphs, kTypingCalcScreen}) {
    for (const std::string& text : TrickyTexts()) {
      // "\@" and "\/" are meant as the plain characters and become them.
      if (text.find("\\@") != std::string::npos || text.find("\\/") != std::string::npos) {
        continue;
      }
      std::string once = Translated(text, false, screen);
      ASSERT_EQ(DecodeToCalc(once), DecodeToCalc(text)) << text << " -> " << once;
      // A second pass must change nothing, or a line would alter each time it is committed.
      ASSERT_EQ(Translated(once, false, screen), once) << text;
    }
  }
}

TEST(EncodePortable, KeepsWhatTheCalculatorGets) {
  for (const std::string& text : TrickyTexts()) {
    std::string portable = EncodePortable(text);
    // IsPortable must be true for exactly those texts that encoding leaves unchanged.
    ASSERT_EQ(IsPortable(text), portable == text) << text;
    for (char c : portable) ASSERT_TRUE(c >= 32 && c <= 126) << text;
    ASSERT_EQ(DecodeToCalc(portable), DecodeToCalc(text)) << text << " -> " << portable;
  }
}

}  // namespace
}  // namespace jov
