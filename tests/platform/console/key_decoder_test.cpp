// What terminals send, and the BIOS key codes and shift flags it becomes.

#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace jov::console {

void PrintTo(const InputItem& item, std::ostream* os) {
  static const char* const kKinds[] = {"key", "shift", "mouse", "resize", "paste", "paste too long", "wheel"};
  char text[128];
  std::snprintf(text, sizeof text, "{%s key=%04X shift=%02X row=%d col=%d buttons=%d wheel=%d",
                kKinds[static_cast<int>(item.kind)], item.key, item.shift, item.row, item.column,
                item.buttons, item.wheel);
  *os << text;
  if (item.kind == InputItem::Kind::Paste) {
    *os << " text=";
    for (char32_t ch : item.text) {
      if (ch >= 0x20 && ch < 0x7F) {
        *os << static_cast<char>(ch);
      } else {
        std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(ch));
        *os << text;
      }
    }
  }
  *os << "}";
}

namespace {

using namespace jov::keys;

constexpr uint16_t S = kShiftLeft;
constexpr uint16_t C = kCtrl;
constexpr uint16_t A = kAlt;

std::string Printable(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      s += "ESC";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

std::vector<InputItem> Decode(std::string_view bytes, TerminalFamily family, bool kitty) {
  KeyDecoder decoder(family);
  decoder.SetKittyActive(kitty);
  std::vector<InputItem> out;
  decoder.Feed(bytes, out);
  decoder.Flush(out);
  return out;
}

struct KeyCase {
  const char* terminal;  // where the sequence comes from
  std::string bytes;
  uint16_t key;
  uint16_t shift;
};

// A key without Alt decodes to exactly that key; outside the kitty protocol
// a key with Alt arrives between an Alt press and its release.
std::vector<InputItem> Expected(const KeyCase& c, bool kitty) {
  if (!kitty && (c.shift & A)) {
    return {InputItem::MakeShift(c.shift), InputItem::MakeKey(c.key, c.shift), InputItem::MakeShift(0)};
  }
  return {InputItem::MakeKey(c.key, c.shift)};
}

// xterm, and tmux with its default extended-keys off, which sends the same.
const KeyCase kXtermKeys[] = {
    {"xterm", "a", 'a', 0},
    {"xterm", "Z", 'Z', 0},
    {"xterm", "\r", kEnter, 0},
    {"xterm", "\t", kTab, 0},
    {"xterm", "\x7f", kBackspace, 0},
    {"xterm", "\x08", kBackspace, C},
    {"xterm", "\x01", 0x01, C},
    {"xterm", "\x1a", 0x1A, C},
    {"xterm", "\n", kCtrlEnter, C},
    {"xterm", "\xc3\xa9", 0x82, 0},   // e acute, code page 437 0x82
    {"xterm", "\xce\xb1", 0xE0, 0},   // alpha
    {"xterm", "\x1bOP", kF1, 0},
    {"xterm", "\x1bOQ", 0x3C00, 0},
    {"xterm", "\x1bOR", 0x3D00, 0},
    {"xterm", "\x1bOS", 0x3E00, 0},
    {"xterm", "\x1b[15~", 0x3F00, 0},
    {"xterm", "\x1b[17~", 0x4000, 0},
    {"xterm", "\x1b[18~", 0x4100, 0},
    {"xterm", "\x1b[19~", 0x4200, 0},
    {"xterm", "\x1b[20~", 0x4300, 0},
    {"xterm", "\x1b[23~", kF11, 0},
    {"xterm", "\x1b[24~", kF12, 0},
    {"xterm", "\x1b[1;2P", 0x5400, S},   // Shift+F1
    {"xterm", "\x1b[1;2Q", 0x5500, S},   // Shift+F2
    {"xterm", "\x1b[1;2R", 0x5600, S},   // Shift+F3
    {"xterm", "\x1b[1;2S", 0x5700, S},   // Shift+F4
    {"xterm", "\x1b[15;2~", 0x5800, S},  // Shift+F5
    {"xterm", "\x1b[17;2~", 0x5900, S},
    {"xterm", "\x1b[18;2~", 0x5A00, S},
    {"xterm", "\x1b[19;2~", 0x5B00, S},  // Shift+F8: Save
    {"xterm", "\x1b[21;2~", 0x5D00, S},  // Shift+F10
    {"xterm", "\x1b[1;5P", 0x5E00, C},   // Ctrl+F1
    {"xterm", "\x1b[1;5Q", 0x5F00, C},
    {"xterm", "\x1b[1;5R", 0x6000, C},   // Ctrl+F3: Find
    {"xterm", "\x1b[15;5~", 0x6200, C},  // Ctrl+F5
    {"xterm", "\x1b[17;5~", 0x6300, C},
    {"xterm", "\x1b[19;5~", 0x6500, C},  // Ctrl+F8: Exit
    {"xterm", "\x1b[1;3Q", 0x6900, A},   // Alt+F2: New Variable
    {"xterm", "\x1b[15;3~", 0x6C00, A},
    {"xterm", "\x1b[1;6P", 0x5E00, S | C},
    {"xterm", "\x1b[A", kUp, 0},
    {"xterm", "\x1b[B", kDown, 0},
    {"xterm", "\x1b[C", kRight, 0},
    {"xterm", "\x1b[D", kLeft, 0},
    {"xterm", "\x1b[H", kHome, 0},
    {"xterm", "\x1b[F", kEnd, 0},
    {"xterm", "\x1bOA", kUp, 0},  // after the keypad-transmit string
    {"xterm", "\x1bOH", kHome, 0},
    {"xterm", "\x1b[5~", kPgUp, 0},
    {"xterm", "\x1b[6~", kPgDn, 0},
    {"xterm", "\x1b[2~", kIns, 0},
    {"xterm", "\x1b[3~", kDel, 0},
    {"xterm", "\x1b[1;2A", kUp, S},
    {"xterm", "\x1b[1;2D", kLeft, S},
    {"xterm", "\x1b[1;2H", kHome, S},
    {"xterm", "\x1b[1;2F", kEnd, S},      // selection keys of the edit windows
    {"xterm", "\x1b[1;2B", kDown, S},
    {"xterm", "\x1b[1;2C", kRight, S},
    {"xterm", "\x1b[5;2~", kPgUp, S},
    {"xterm", "\x1b[6;2~", kPgDn, S},
    {"xterm", "\x1b[2;2~", kIns, S},
    {"xterm", "\x1b[3;2~", kDel, S},
    {"xterm", "\x1b[1;5D", kCtrlLeft, C},
    {"xterm", "\x1b[1;5C", kCtrlRight, C},
    {"xterm", "\x1b[1;5A", kCtrlUp, C},
    {"xterm", "\x1b[1;5B", kCtrlDown, C},
    {"xterm", "\x1b[1;5H", kCtrlHome, C},
    {"xterm", "\x1b[1;5F", kCtrlEnd, C},
    {"xterm", "\x1b[5;5~", kCtrlPgUp, C},
    {"xterm", "\x1b[6;5~", kCtrlPgDn, C},
    {"xterm", "\x1b[2;5~", kCtrlIns, C},
    {"xterm", "\x1b[3;5~", kCtrlDel, C},
    {"xterm", "\x1b[1;6D", kCtrlLeft, S | C},  // word selection
    {"xterm", "\x1b[1;6C", kCtrlRight, S | C},
    {"xterm", "\x1b[1;6H", kCtrlHome, S | C},
    {"xterm", "\x1b[1;6F", kCtrlEnd, S | C},
    {"xterm", "\x1b[1;5S", 0x6100, C},          // Ctrl+F4
    {"xterm", "\x1b[5;3~", kAltPgUp, A},
    {"xterm", "\x1b[6;3~", kAltPgDn, A},
    {"xterm", "\x1b[2;3~", kAltIns, A},        // Paste Vexon Character
    {"xterm", "\x1b[Z", kShiftTab, S},
    {"xterm", "\x1b\x7f", kAltBackspace, A},   // Undo Line
    {"xterm", "\x1b\x08", kAltBackspace, A},
    {"xterm", "\x1bx", 0x2D00, A},
    {"xterm", "\x1b" "f", 0x2100, A},
    {"xterm", "\x1bW", 0x1100, A},
    {"xterm", "\x1b" "1", 0x7800, A},
    {"xterm", "\x1b\r", kAltEnter, A},
    {"xterm", "\x1b[1;9A", kAltUp, A},  // Meta reported instead of Alt
    // xterm's modifyOtherKeys form
    {"xterm", "\x1b[27;2;13~", kEnter, S},
    {"xterm", "\x1b[27;5;13~", kCtrlEnter, C},
    {"xterm", "\x1b[27;5;97~", 0x01, C},
    {"xterm", "\x1b[27;3;120~", 0x2D00, A},
    {"xterm", "\x1b[27;2;50~", '2', 0},  // a main-row digit never carries Shift
    // tmux with extended-keys on
    {"tmux", "\x1b[13;2u", kEnter, S},
    {"tmux", "\x1b[13;5u", kCtrlEnter, C},
    {"tmux", "\x1b[65;6u", 0x01, S | C},
    {"tmux", "\x1b[9;2u", kShiftTab, S},
};

TEST(KeyDecoderTest, XtermAndTmuxSequences) {
  for (const KeyCase& c : kXtermKeys) {
    EXPECT_EQ(Decode(c.bytes, TerminalFamily::Xterm, false), Expected(c, false))
        << c.terminal << " sends " << Printable(c.bytes);
  }
}

// The Linux console, where it differs from xterm.
const KeyCase kLinuxKeys[] = {
    {"linux", "\x1b[[A", kF1, 0},
    {"linux", "\x1b[[B", 0x3C00, 0},
    {"linux", "\x1b[[E", 0x3F00, 0},
    {"linux", "\x1b[17~", 0x4000, 0},
    {"linux", "\x1b[23~", 0x5400, S},  // Shift+F1 arrives as F11
    {"linux", "\x1b[24~", 0x5500, S},
    {"linux", "\x1b[25~", 0x5600, S},
    {"linux", "\x1b[28~", 0x5800, S},  // Shift+F5
    {"linux", "\x1b[32~", 0x5B00, S},  // Shift+F8
    {"linux", "\x1b[1~", kHome, 0},
    {"linux", "\x1b[4~", kEnd, 0},
    {"linux", "\x1b[3~", kDel, 0},
    {"linux", "\x7f", kBackspace, 0},
};

TEST(KeyDecoderTest, LinuxConsoleSequences) {
  for (const KeyCase& c : kLinuxKeys) {
    EXPECT_EQ(Decode(c.bytes, TerminalFamily::Linux, false), Expected(c, false))
        << c.terminal << " sends " << Printable(c.bytes);
  }
}

// The kitty keyboard protocol (flags 31: every key as a sequence, with
// releases, alternate keys and text).
const KeyCase kKittyKeys[] = {
    {"kitty", "\x1b[97;;97u", 'a', 0},
    {"kitty", "\x1b[97:65;2;65u", 'A', S},
    {"kitty", "\x1b[97:65;2u", 'A', S},
    {"kitty", "\x1b[49:33;2;33u", '!', S},
    {"kitty", "\x1b[49;2u", '1', 0},     // Shift+1 without its shifted key: no End
    {"kitty", "\x1b[46;2u", '.', 0},     // nor Shift+Del
    {"kitty", "\x1b[13u", kEnter, 0},
    {"kitty", "\x1b[13;2u", kEnter, S},  // Shift+Enter told from Enter
    {"kitty", "\x1b[13;5u", kCtrlEnter, C},
    {"kitty", "\x1b[13;3u", kAltEnter, A},
    {"kitty", "\x1b[27u", kEsc, 0},
    {"kitty", "\x1b[9u", kTab, 0},
    {"kitty", "\x1b[9;2u", kShiftTab, S},
    {"kitty", "\x1b[127u", kBackspace, 0},
    {"kitty", "\x1b[127;3u", kAltBackspace, A},
    {"kitty", "\x1b[120;3u", 0x2D00, A},  // Alt+X
    {"kitty", "\x1b[102;3u", 0x2100, A},  // Alt+F
    {"kitty", "\x1b[99;5u", 0x03, C},     // Ctrl+C
    {"kitty", "\x1b[1;5D", kCtrlLeft, C},
    {"kitty", "\x1b[1;1:2A", kUp, 0},     // a repeat counts as a press
    {"kitty", "\x1b[3;2~", kDel, S},
    {"kitty", "\x1b[21~", 0x4400, 0},     // F10 is F10 here
    {"kitty", "\x1b[1;2P", 0x5400, S},
    {"kitty", "\x1b[57407;2u", '8', S},   // keypad 8 with Shift
    {"kitty", "\x1b[57409u", '.', 0},
    {"kitty", "\x1b[57419u", kUp, 0},     // keypad Up
    {"kitty", "\x1b[57414u", kEnter, 0},
    {"kitty", "\x1b[233;;233u", 0x82, 0},
};

TEST(KeyDecoderTest, KittyProtocolKeys) {
  for (const KeyCase& c : kKittyKeys) {
    EXPECT_EQ(Decode(c.bytes, TerminalFamily::Xterm, true), Expected(c, true))
        << c.terminal << " sends " << Printable(c.bytes);
  }
}

TEST(KeyDecoderTest, KittyReportsAltAloneAndIgnoresReleases) {
  // Alt pressed and released alone; then a key release, which is no key.
  EXPECT_EQ(Decode("\x1b[57443;3u\x1b[57443;1:3u\x1b[97;1:3u", TerminalFamily::Xterm, true),
            (std::vector<InputItem>{InputItem::MakeShift(A), InputItem::MakeShift(0)}));
  // Shift held while typing: one change in, one out.
  EXPECT_EQ(Decode("\x1b[57441;2u\x1b[97:65;2;65u\x1b[57441;1:3u", TerminalFamily::Xterm, true),
            (std::vector<InputItem>{InputItem::MakeShift(kShiftLeft), InputItem::MakeKey('A', S),
                                    InputItem::MakeShift(0)}));
}

TEST(KeyDecoderTest, F10IsTheAltTapWithoutKitty) {
  EXPECT_EQ(Decode("\x1b[21~", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeShift(A), InputItem::MakeShift(0)}));
  // With a modifier it stays a key.
  EXPECT_EQ(Decode("\x1b[21;2~", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeKey(0x5D00, S)}));
}

TEST(KeyDecoderTest, LoneEscWaitsForTheTimeout) {
  KeyDecoder decoder;
  std::vector<InputItem> out;
  decoder.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Flush(out);
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeKey(kEsc)}));
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoderTest, SequenceSplitAcrossReads) {
  KeyDecoder decoder;
  std::vector<InputItem> out;
  decoder.Feed("\x1b[1", out);
  decoder.Feed(";5", out);
  EXPECT_TRUE(out.empty());
  decoder.Feed("Dq", out);
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeKey(kCtrlLeft, C), InputItem::MakeKey('q')}));
  out.clear();
  decoder.Feed("\xce", out);  // half a UTF-8 character
  EXPECT_TRUE(out.empty());
  decoder.Feed("\xb1", out);
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeKey(0xE0)}));
}

TEST(KeyDecoderTest, GarbageThatNeverEndsASequenceIsNotHeldWithoutEnd) {
  // A CSI, SS3 or DCS that goes on past the longest sequence is no
  // sequence: its Esc is a key and the rest is typed, however it arrives.
  const std::string tooLong[] = {"\x1b[" + std::string(300, '1') + "A",
                                 "\x1bO" + std::string(300, '5') + "P",
                                 "\x1bP" + std::string(300, 'x') + "\x1b\\"};
  for (const std::string& bytes : tooLong) {
    SCOPED_TRACE(Printable(bytes.substr(0, 3)));
    KeyDecoder whole;
    whole.SetExpectingReplies(true);
    std::vector<InputItem> once;
    whole.Feed(bytes, once);
    whole.Flush(once);
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once[0], InputItem::MakeKey(kEsc));
    KeyDecoder byByte;
    byByte.SetExpectingReplies(true);
    std::vector<InputItem> pieces;
    for (char c : bytes) {
      byByte.Feed(std::string_view(&c, 1), pieces);
      ASSERT_LE(byByte.HeldBytes(), KeyDecoder::kLongestSequence);
    }
    byByte.Flush(pieces);
    EXPECT_EQ(pieces, once);
  }
}

TEST(KeyDecoderTest, EscapeFollowedByNothingUsefulIsEscThenTheRest) {
  EXPECT_EQ(Decode("\x1b\x1b", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeKey(kEsc), InputItem::MakeKey(kEsc)}));
  // Esc and O with nothing after them in time: Alt+Shift+O, no SS3.
  EXPECT_EQ(Decode("\x1bO", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeShift(A), InputItem::MakeKey(0x1800, A), InputItem::MakeShift(0)}));
  // A sequence cut off later: Esc, then the rest as typed.
  EXPECT_EQ(Decode("\x1b[1;", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeKey(kEsc), InputItem::MakeKey('['), InputItem::MakeKey('1'),
                                    InputItem::MakeKey(';')}));
}

TEST(KeyDecoderTest, SgrMouseWithButtonMotion) {
  KeyDecoder decoder;
  std::vector<InputItem> out;
  decoder.Feed("\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<64;3;3M", out);
  EXPECT_EQ(out, (std::vector<InputItem>{
                     InputItem::MakeMouse(4, 9, kLeftButton),   // press at column 10, row 5
                     InputItem::MakeMouse(5, 11, kLeftButton),  // drag
                     InputItem::MakeMouse(5, 11, 0),            // release
                     InputItem::MakeMouse(0, 0, kRightButton),
                     InputItem::MakeMouse(0, 0, 0),
                     InputItem::MakeWheel(2, 2, -1),
                 }));
}

TEST(KeyDecoderTest, OldX10MouseReports) {
  KeyDecoder decoder;
  std::vector<InputItem> out;
  // Press at column 10, row 5; drag; release (which names no button).
  decoder.Feed("\x1b[M *%\x1b[M@,&\x1b[M#,&", out);
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeMouse(4, 9, kLeftButton),
                                         InputItem::MakeMouse(5, 11, kLeftButton),
                                         InputItem::MakeMouse(5, 11, 0)}));
}

TEST(KeyDecoderTest, RepliesToQueriesAreNoKeys) {
  KeyDecoder decoder;
  decoder.SetExpectingReplies(true);
  std::vector<InputItem> out;
  decoder.Feed("\x1b[?31u\x1bP>|kitty(0.26)\x1b\\x\x1b[?62;22c", out);
  EXPECT_EQ(decoder.KittyFlagsReply(), 31);
  EXPECT_TRUE(decoder.DeviceAttributesSeen());
  // A key typed while waiting for the replies stays a key.
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeKey('x')}));

  KeyDecoder plain;
  plain.Feed("\x1b[?1;2c", out);
  EXPECT_TRUE(plain.DeviceAttributesSeen());
  EXPECT_FALSE(plain.KittyFlagsReply().has_value());
}

TEST(KeyDecoderTest, AltShiftPIsAKeyWhenNoReplyIsDue) {
  EXPECT_EQ(Decode("\x1bP", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeShift(A), InputItem::MakeKey(0x1900, A),
                                    InputItem::MakeShift(0)}));
}

TEST(KeyDecoderTest, UnknownSequencesAreDropped) {
  // A paste's end without its start is one of them.
  EXPECT_TRUE(Decode("\x1b[99~\x1b[201~\x1b[?1;2$y", TerminalFamily::Xterm, false).empty());
}

TEST(KeyDecoderTest, CharactersAtControlCodesOfTheCodePageAreNoKeys) {
  // The arrows, the heart, the note and the house glyph have codes of
  // control bytes in the code page; typed, they would be Esc, Ctrl+C,
  // Enter or Ctrl+Backspace.
  for (const char* bytes : {"\xe2\x86\x90", "\xe2\x86\x92", "\xe2\x99\xa5", "\xe2\x99\xaa", "\xe2\x8c\x82"}) {
    EXPECT_TRUE(Decode(bytes, TerminalFamily::Xterm, false).empty()) << Printable(bytes);
  }
}

// Bracketed pastes: what the terminal sends, and the items it gives.
struct PasteCase {
  const char* what;
  std::string bytes;
  std::vector<InputItem> items;
};

const PasteCase kPastes[] = {
    {"plain text", "\x1b[200~hello\x1b[201~", {InputItem::MakePaste(U"hello")}},
    {"an empty paste", "\x1b[200~\x1b[201~", {InputItem::MakePaste(U"")}},
    {"lines, a tab, an Esc and a key sequence inside",
     "\x1b[200~a\r\nb\tc\x1b\x1b[Ad\x03\x1b[21~\x1b[201~",
     {InputItem::MakePaste(U"a\r\nb\tc\x1b\x1b[Ad\x03\x1b[21~")}},
    {"a paste start inside", "\x1b[200~x\x1b[200~y\x1b[201~", {InputItem::MakePaste(U"x\x1b[200~y")}},
    {"UTF-8 text", "\x1b[200~\xc3\xa9\xe2\x88\xab\xf0\x9f\x98\x80\x1b[201~", {InputItem::MakePaste(U"\u00e9\u222b\U0001F600")}},
    {"bytes of no character", "\x1b[200~a\xff\xc3(\xe2\x88\x1b[201~",
     {InputItem::MakePaste(U"a\uFFFD\uFFFD(\uFFFD\uFFFD")}},
    {"keys around it", "x\x1b[200~y\x1b[201~\x1b[A",
     {InputItem::MakeKey('x'), InputItem::MakePaste(U"y"), InputItem::MakeKey(kUp)}},
    {"Esc just before the end", "\x1b[200~q\x1b\x1b[201~", {InputItem::MakePaste(U"q\x1b")}},
};

TEST(KeyDecoderTest, BracketedPasteIsOneItem) {
  for (const PasteCase& c : kPastes) {
    EXPECT_EQ(Decode(c.bytes, TerminalFamily::Xterm, false), c.items) << c.what << ": " << Printable(c.bytes);
  }
}

TEST(KeyDecoderTest, BracketedPasteSplitAnywhere) {
  // Terminals write a paste in pieces: every cut gives the same items.
  for (const PasteCase& c : kPastes) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      std::vector<InputItem> out;
      decoder.Feed(std::string_view(c.bytes).substr(0, cut), out);
      decoder.Feed(std::string_view(c.bytes).substr(cut), out);
      EXPECT_EQ(out, c.items) << c.what << ", cut after " << cut << ": " << Printable(c.bytes);
      EXPECT_FALSE(decoder.Pending());
    }
  }
}

TEST(KeyDecoderTest, PasteWithoutItsEndEndsWhenFlushed) {
  KeyDecoder decoder;
  std::vector<InputItem> out;
  decoder.Feed("\x1b[200~ab\x1b[20", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.InPaste());
  decoder.Flush(out);
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakePaste(U"ab\x1b[20")}));
  EXPECT_FALSE(decoder.Pending());
  out.clear();
  decoder.Feed("z", out);  // typing goes on as keys
  EXPECT_EQ(out, (std::vector<InputItem>{InputItem::MakeKey('z')}));
}

TEST(KeyDecoderTest, PasteBeyondTheLimitIsRefusedWhole) {
  for (const size_t size : {kPasteLimitBytes, kPasteLimitBytes + 1}) {
    KeyDecoder decoder;
    std::vector<InputItem> out;
    decoder.Feed("\x1b[200~", out);
    const std::string chunk(4096, 'a');
    for (size_t fed = 0; fed < size; fed += chunk.size()) {
      decoder.Feed(std::string_view(chunk).substr(0, std::min(chunk.size(), size - fed)), out);
    }
    decoder.Feed("\x1b[201~q", out);
    ASSERT_EQ(out.size(), 2u) << size;
    if (size <= kPasteLimitBytes) {
      EXPECT_EQ(out[0], InputItem::MakePaste(std::u32string(size, U'a')));
    } else {
      EXPECT_EQ(out[0], InputItem::MakePasteTooLong());
    }
    EXPECT_EQ(out[1], InputItem::MakeKey('q'));
  }
}

TEST(KeyDecoderTest, MouseWheelSteps) {
  struct WheelCase {
    std::string bytes;
    std::vector<InputItem> items;
  };
  const WheelCase cases[] = {
      {"\x1b[<64;10;5M", {InputItem::MakeWheel(4, 9, -1)}},
      {"\x1b[<65;1;1M", {InputItem::MakeWheel(0, 0, 1)}},
      {"\x1b[<81;3;2M", {InputItem::MakeWheel(1, 2, 1, C)}},  // with Ctrl
      {"\x1b[<64;3;2m", {}},                                  // no wheel has a release
      {"\x1b[<66;3;2M\x1b[<67;3;2M", {}},                      // tilted sideways
      {"\x1b[M`*%\x1b[Ma!!", {InputItem::MakeWheel(4, 9, -1), InputItem::MakeWheel(0, 0, 1)}},  // X10 form
  };
  for (const WheelCase& c : cases) {
    EXPECT_EQ(Decode(c.bytes, TerminalFamily::Xterm, false), c.items) << Printable(c.bytes);
  }
  // The wheel leaves the buttons held as they are.
  EXPECT_EQ(Decode("\x1b[<0;2;2M\x1b[<64;2;2M\x1b[<32;3;2M", TerminalFamily::Xterm, false),
            (std::vector<InputItem>{InputItem::MakeMouse(1, 1, kLeftButton), InputItem::MakeWheel(1, 1, -1),
                                    InputItem::MakeMouse(1, 2, kLeftButton)}));
}

}  // namespace
}  // namespace jov::console
