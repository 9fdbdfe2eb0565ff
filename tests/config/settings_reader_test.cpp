/*
 * Checks how settings text becomes values, macros and an error line, without touching a file. Most
 * tests pass a short text through Load, which fills a fresh table, and then look at the table. The
 * shared rule is that a bad line does not stop the reading: the first one is remembered by its
 * number, counted from 1, and the setting concerned keeps its default or earlier value, or becomes
 * invalid if it is a colour. The last test goes one level lower and checks how a single line is
 * split into name and value.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ini_line.h"
#include "config/settings_file.h"
#include "config/settings_reader.h"

namespace jov {
namespace {

struct Loaded {
  SettingsTable table;
  uint32_t mask = 0;
};

// The table is new at each call, so no case can be affected by the one before it.
Loaded Load(std::string_view text, bool monochrome = false, CharOptions chars = {}) {
  Loaded out;
  out.mask = LoadSettingsText(out.table, text, monochrome, chars);
  return out;
}

// One value line in its section, and what it reads as.
struct ValueCase {
  const char* text;
  SettingId id;
  int16_t value;
  int32_t error;  // 0, or the bad line
};

// Names and words are matched without regard to case, and blanks can separate key and value as
// well as an equals sign. A number ends at the first character that doesn't fit, so "4 spaces" is
// 4 and "none" is 0, and one too large stops at 32767, the top of a 16-bit value. A word or number
// outside a fixed choice, such as COM3 or 19200, is a bad line.
TEST(SettingsReader, ReadsEveryKindOfValue) {
  // A colour is background times 16 plus foreground, with the foreground given first: Yellow(14)
  // Blue(1) is 1 * 16 + 14 = 30. A number in brackets decides over the name before it, so
  // Whatever(14) passes and x(16) fails, as colours run from 0 to 15. One colour or three instead
  // of two make the pair invalid.
  const ValueCase cases[] = {
      {"[Environment]\nBeep = off", SettingId::Beep, 0, 0},
      {"[Environment]\nBEEP=NO", SettingId::Beep, 0, 0},
      {"[environment]\n  beep   excellent  ", SettingId::Beep, 1, 0},
      {"[Environment]\nBeep = maybe", SettingId::Beep, 1, 2},
      {"[Environment]\nHighRes = t", SettingId::HighRes, 1, 0},
      {"[Editor]\nInsert/Replace = r", SettingId::InsertReplace, 0, 0},
      {"[Editor]\nTabStops = 4 spaces", SettingId::TabStops, 4, 0},
      {"[Editor]\nTabStops = +8", SettingId::TabStops, 8, 0},
      {"[DataCom]\nPort = com2", SettingId::Port, 2, 0},
      {"[DataCom]\nPort = 2", SettingId::Port, 2, 0},
      {"[DataCom]\nPort = COM3", SettingId::Port, 1, 2},
      {"[DataCom]\nBaud = 2400", SettingId::Baud, 2400, 0},
      {"[DataCom]\nBaud = 19200", SettingId::Baud, 9600, 2},
      {"[DataCom]\nParity = space", SettingId::Parity, 4, 0},
      {"[DataCom]\nChecksum = 1", SettingId::Checksum, 1, 0},
      {"[DataCom]\nRetryLimit = 99999", SettingId::RetryLimit, 32767, 0},
      {"[DataCom]\nRetryLimit = -5", SettingId::RetryLimit, -5, 0},
      {"[DataCom]\nRetryLimit = none", SettingId::RetryLimit, 0, 0},
      {"[Transfer]\nAngle = grad", SettingId::Angle, 3, 0},
      {"[Transfer]\nFractionMark = ,", SettingId::FractionMark, 2, 0},
      {"[Transfer]\nVarManage = ClearDirs", SettingId::VarManage, 3, 0},
      {"[Transfer]\nEnhancedTransfer = on", SettingId::EnhancedTransfer, 1, 0},
      {"[Colors]\nColorSet = mono", SettingId::ColorSet, 3, 0},
      {"[Colors]\nColorSet = Night", SettingId::ColorSet, 2, 0},
      {"[Colors]\nEditWinText = Yellow Blue", SettingId::EditWinText, 30, 0},
      {"[Colors]\nEditWinText = 14 1", SettingId::EditWinText, 30, 0},
      {"[Colors]\nEditWinText = Whatever(14) Blue(1)", SettingId::EditWinText, 30, 0},
      {"[Colors]\nEditWinText = \"Yellow(14) Blue(1)\"", SettingId::EditWinText, 30, 0},
      {"[Colors]\nShadow = ltgrey dkgray", SettingId::Shadow, 8 * 16 + 7, 0},
      {"[Colors]\nEditWinText = Yellow", SettingId::EditWinText, kColourInvalid, 2},
      {"[Colors]\nEditWinText = Yellow Blue Red", SettingId::EditWinText, kColourInvalid, 2},
      {"[Colors]\nEditWinText = 16 1", SettingId::EditWinText, kColourInvalid, 2},
      {"[Colors]\nEditWinText = x(16) 1", SettingId::EditWinText, kColourInvalid, 2},
      {"[Colors]\nEditWinText = Purple 1", SettingId::EditWinText, kColourInvalid, 2},
  };
  for (const ValueCase& c : cases) {
    Loaded l = Load(c.text);
    EXPECT_EQ(l.table.Value(c.id), c.value) << c.text;
    EXPECT_EQ(l.table.SettingsError(), c.error) << c.text;
  }
}

TEST(SettingsReader, ColoursGivenFillTheCustomSet) {
  const Loaded l = Load("[Colors]\nEditWinText = Yellow Blue\nWinFrame = Purple 1\nHelpWinBold = 0 15\n");
  // CustomColour counts cells from 1 and DayColours from 0, so cell 4 is compared with index 3.
  EXPECT_EQ(l.table.CustomColour(1), 0x1E);
  EXPECT_EQ(l.table.CustomColour(4), DayColours()[3]);  // a bad pair keeps the cell
  // Foreground 0 on background 15 gives 15 * 16 + 0 = 0xF0.
  EXPECT_EQ(l.table.CustomColour(17), 0xF0);
  EXPECT_EQ(l.table.CustomColour(2), DayColours()[1]);  // not given: still Day's
  // A fresh load starts the set from Day again.
  SettingsTable again = l.table;
  LoadSettingsText(again, "", false, {});
  EXPECT_EQ(again.CustomColour(1), DayColours()[0]);
}

// Values out of range are corrected after the whole text is read, because some limits depend on
// another setting. A LineLength above the range goes to 132, but one below it goes to 78 rather
// than to a minimum. CommentAlign must stay under the line length, so 120 with a length of 100
// becomes 99. For ImmedWinSaveLines, 327 lines of 100 characters make 32700, which still fits in
// 32767, and 328 would not.
TEST(SettingsReader, LimitsApplyAfterLoading) {
  const ValueCase cases[] = {
      {"[editor]\nlinelength = 200", SettingId::LineLength, 132, 0},
      {"[editor]\nlinelength = 200", SettingId::CommentAlign, 41, 0},
      {"[Editor]\nLineLength = 10", SettingId::LineLength, 78, 0},
      {"[Editor]\nLineLength = 100\nCommentAlign = 120", SettingId::CommentAlign, 99, 0},
      {"[Editor]\nCommentAlign = -4", SettingId::CommentAlign, 0, 0},
      {"[Editor]\nTabStops = 0", SettingId::TabStops, 1, 0},
      {"[Editor]\nTabStops = 81", SettingId::TabStops, 80, 0},
      {"[Environment]\nImmedWinLines = 0", SettingId::ImmedWinLines, 1, 0},
      {"[Environment]\nImmedWinLines = 51", SettingId::ImmedWinLines, 50, 0},
      {"[Environment]\nImmedWinSaveLines = 1000\n[Editor]\nLineLength = 100", SettingId::ImmedWinSaveLines, 327,
       0},
      {"[DataCom]\nKermitPacketDelay = 200", SettingId::KermitPacketDelay, 127, 0},
  };
  for (const ValueCase& c : cases) {
    Loaded l = Load(c.text);
    EXPECT_EQ(l.table.Value(c.id), c.value) << c.text;
  }
  // LineLength is corrected first, from 200 to 132, and CommentAlign is then held to 132 - 1 =
  // 131. Checked against the uncorrected 200, 140 would have stayed.
  Loaded l = Load("[editor]\nlinelength = 200\nCommentAlign = 140");
  EXPECT_EQ(l.table.CommentAlign(), 131);
  // The value at load is the one in the file, so the corrected value is
  // written back at the next save.
  EXPECT_EQ(l.table.Record(SettingId::LineLength).valueAtLoad, 200);
}

// The limits differ by setting: 220 characters for the Kermit command, 143 for the path and the
// editor. Text beyond them is dropped without counting as a bad line.
TEST(SettingsReader, LongStringsAreCut) {
  std::string text = "[DataCom]\nCustomKermit = " + std::string(300, 'k') + "\nKermitPath = " +
                     std::string(150, 'p') + "\n[Editor]\nCustomEditor = " + std::string(150, 'e');
  Loaded l = Load(text);
  EXPECT_EQ(l.table.Text(SettingId::CustomKermit), std::string(220, 'k'));
  EXPECT_EQ(l.table.Text(SettingId::KermitPath), std::string(143, 'p'));
  EXPECT_EQ(l.table.Text(SettingId::CustomEditor), std::string(143, 'e'));
  EXPECT_EQ(l.table.SettingsError(), 0);
}

TEST(SettingsReader, StringValuesAndQuotes) {
  // Quotes keep the leading blanks. Without quotes, an equals sign at the end is stripped like a
  // blank, so "set x=" loses it. An empty pair of quotes is a real value and clears the text,
  // whereas nothing at all after the separator keeps the default.
  Loaded l = Load("[Editor]\nCustomEditor = \"  vi %s\"\n[DataCom]\nCustomKermit = set x=\nKermitPath = \"\"");
  EXPECT_EQ(l.table.Text(SettingId::CustomEditor), "  vi %s");
  EXPECT_EQ(l.table.Text(SettingId::CustomKermit), "set x");
  EXPECT_EQ(l.table.Text(SettingId::KermitPath), "");

  // A missing closing quote is accepted and the text runs to the end of the line.
  Loaded open = Load("[Editor]\nCustomEditor = \"edit");
  EXPECT_EQ(open.table.Text(SettingId::CustomEditor), "edit");
}

// This holds for a number, a string and a fixed choice alike, and such a line is not a bad one.
TEST(SettingsReader, AnEmptyValueLeavesTheDefault) {
  Loaded l = Load("[Editor]\nTabStops =\n[DataCom]\nKermitPath =  \nBaud=");
  EXPECT_EQ(l.table.TabStops(), 2);
  EXPECT_EQ(l.table.Text(SettingId::KermitPath), "JOVKERM.EXE");
  EXPECT_EQ(l.table.Value(SettingId::Baud), 9600);
  EXPECT_EQ(l.table.SettingsError(), 0);
}

TEST(SettingsReader, BadLinesAreFoundAndTheRestIsRead) {
  struct Case {
    const char* text;
    int32_t error;
  } cases[] = {
      {"Beep = off", 1},                                   // before any section
      {"[Environment]\nBeep", 2},                          // no separator
      {"[Environment]\nNoSuchKey = 1", 2},                 // unknown key
      {"[Environment]\nTabStops = 4", 2},                  // key of another section
      {"[Environment]\nBeep = off\nbeep = on", 3},         // second time
      {"[Nowhere]\n[Editor]", 1},                          // unknown section
      {"[Editor]\n\n; note\n[editor]\nTabStops = 4", 4},   // section met before
      {"[Editor]\nTabStops = 4\x01", 2},                   // control character
      {"[Editor]\nTabStops = 4\x7f", 2},                   // DEL
      {"[Editor]\nCustomEditor = \xe9" "dit", 2},          // above 127
      {"; comment\n\n[Editor]\r\n\tTabStops\t4\t\r\n", 0},  // white space is no fault
  };
  for (const Case& c : cases) {
    Loaded l = Load(c.text);
    EXPECT_EQ(l.table.SettingsError(), c.error) << c.text;
  }
}

TEST(SettingsReader, ValuesAroundBadLinesSurvive) {
  Loaded l = Load(
      "[Environment]\n"
      "Beep = off\n"
      "Beep = on\n"                 // 3: second time, first value stays
      "[Nowhere]\n"                 // 4: unknown, Environment goes on
      "HighRes = yes\n"
      "[Editor]\n"
      "TabStops = 4\xe9\n"          // treated as empty
      "[Editor]\n"                  // a second Editor: its keys are ignored
      "LineLength = 100\n"
      "[DataCom]\n"
      "Port = COM2\n");
  EXPECT_EQ(l.table.SettingsError(), 3);
  EXPECT_EQ(l.table.Value(SettingId::Beep), 0);
  EXPECT_EQ(l.table.Value(SettingId::HighRes), 1);
  // The bad byte voids the whole value, so the 4 is not used and the default 2 stays.
  EXPECT_EQ(l.table.TabStops(), 2);
  EXPECT_EQ(l.table.LineLength(), 78);
  EXPECT_EQ(l.table.Value(SettingId::Port), 2);
  // Whatever lines were met, a load must leave each record's state at 0.
  for (int i = 0; i < kSettingCount; ++i) EXPECT_EQ(l.table.Record(static_cast<SettingId>(i)).state, 0);
}

TEST(SettingsReader, LoadingStartsFromTheDefaultsAgain) {
  SettingsTable t;
  // The line "foo" has no separator and is the fifth, which gives the error 5 that the second load
  // must clear.
  LoadSettingsText(t, "[Editor]\nTabStops = 4\n[macros]\nC+A = x\nfoo", false, {});
  EXPECT_EQ(t.TabStops(), 4);
  EXPECT_EQ(t.SettingsError(), 5);
  // An empty text on a monochrome screen gives pure defaults: the colour set becomes mono, and
  // macros and the error number go too.
  LoadSettingsText(t, "", true, {});
  EXPECT_EQ(t.TabStops(), 2);
  EXPECT_EQ(t.ColorSet(), kColourSetMono);
  EXPECT_TRUE(t.Macros().empty());
  EXPECT_EQ(t.SettingsError(), 0);
}

// A section named macros may come back, unlike the others, and its macros are added in file order.
// The letter after the plus sign may be in either case.
TEST(SettingsReader, MacrosFromEverySectionNamedMacros) {
  Loaded l = Load(
      "[Macros]\n"
      "A+x = one\\ntwo\n"
      "[Editor]\n"
      "TabStops = 3\n"
      "[MACROS]\n"
      "c+b = \"  indented\"\n"
      "; a comment in the macros\n"
      "A+c = \\<<\\n\n");
  EXPECT_EQ(l.table.SettingsError(), 0);
  EXPECT_EQ(l.table.TabStops(), 3);
  ASSERT_EQ(l.table.Macros().size(), 3u);
  const Macro& alt = l.table.Macros()[0];
  EXPECT_EQ(alt.keyCode, AltMacroKey('X'));
  EXPECT_EQ(alt.lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(l.table.Macros()[1].keyCode, CtrlMacroKey('B'));
  EXPECT_EQ(l.table.Macros()[1].lines, (std::vector<std::string>{"  indented"}));
  // Escapes take their canonical form before the lines are split.
  EXPECT_EQ(l.table.Macros()[2].lines, (std::vector<std::string>{"\xae", ""}));
  // X is bit 23 and C is bit 2. The Ctrl macro for B adds no bit.
  EXPECT_EQ(l.mask, (1u << ('X' - 'A')) | (1u << ('C' - 'A')));
}

// The text holds two backslashes before the n. The pair is turned into \092, the decimal code of a
// backslash, before lines are split, so no backslash is left in front of the n to break the line.
TEST(SettingsReader, EscapedBackslashBeforeNIsNoLineBreak) {
  Loaded l = Load("[macros]\nC+D = a\\\\nb");
  ASSERT_EQ(l.table.Macros().size(), 1u);
  EXPECT_EQ(l.table.Macros()[0].lines, (std::vector<std::string>{"a\\092nb"}));
}

TEST(SettingsReader, BadMacroLines) {
  // The faults are a key that is no letter, a prefix other than A or C, a missing plus sign, a
  // missing letter and a missing text. Empty quotes are refused as well, though a string setting
  // takes them.
  const char* bad[] = {"A+1 = x", "Q+X = x", "A-X = x", "AA+X = x", "A+ = x", "A+X =", "A+X = \"\"", "A+X"};
  for (const char* line : bad) {
    Loaded l = Load(std::string("[macros]\n") + line);
    EXPECT_EQ(l.table.SettingsError(), 2) << line;
    EXPECT_TRUE(l.table.Macros().empty()) << line;
    EXPECT_EQ(l.mask, 0u) << line;
  }
}

TEST(SettingsReader, DosTextEndsAtCtrlZ) {
  Loaded l = Load("[Editor]\r\nTabStops = 5\r\n\x1a[Editor]\r\ngarbage\r\n");
  EXPECT_EQ(l.table.TabStops(), 5);
  EXPECT_EQ(l.table.SettingsError(), 0);
}

// Equals signs and blanks around the first separator are dropped together, so "Key==value=" gives
// just Key and value. A backslash before an equals sign makes it part of the name. An empty name
// still counts as a key line here, and a header needs no closing bracket.
TEST(IniLine, KeysAndValuesAreSplitAtTheFirstSeparator) {
  struct Case {
    const char* line;
    IniLineKind kind;
    const char* name;
    const char* value;
  } cases[] = {
      {"  Key = value  ", IniLineKind::Key, "Key", "value"},
      {"Key==value=", IniLineKind::Key, "Key", "value"},
      {"Key value with words", IniLineKind::Key, "Key", "value with words"},
      {"A\\=B = 1", IniLineKind::Key, "A=B", "1"},
      {"Key", IniLineKind::NoSeparator, "Key", ""},
      {"= 5", IniLineKind::Key, "", "5"},
      {" [ Editor ] ", IniLineKind::Header, "Editor", ""},
      {"[Editor", IniLineKind::Header, "Editor", ""},
      {" ; note", IniLineKind::Comment, "", ""},
      {" \t ", IniLineKind::Blank, "", ""},
      {"Key = \x1b", IniLineKind::BadChars, "", ""},
  };
  for (const Case& c : cases) {
    // For comment, blank and bad-character lines both name and value must come back empty.
    IniLine line = ClassifyIniLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.name, c.name) << c.line;
    EXPECT_EQ(line.value, c.value) << c.line;
  }
}

}  // namespace
}  // namespace jov
