/*
 * Checks the in-memory settings table: defaults, lookup by id, key name, section and colour class,
 * the macro list, the word lists for values and the recorded error. A newly built SettingsTable
 * already holds the defaults, so tests read it straight away. ResetToDefaults also clears the
 * macros and the recorded error, which lets a test begin a second round on the same object.
 */
#include <gtest/gtest.h>

#include "config/settings.h"

namespace jov {
namespace {

TEST(SettingsTable, DefaultsFollowTheTable) {
  SettingsTable t;
  struct Case {
    SettingId id;
    int16_t value;
  } cases[] = {
      {SettingId::ShowCharBar, 1},   {SettingId::ImmedWinLines, 3},      {SettingId::ImmedWinSaveLines, 0},
      {SettingId::Beep, 1},          {SettingId::HighRes, 0},            {SettingId::InsertReplace, 1},
      {SettingId::CommentAlign, 41}, {SettingId::LineLength, 78},        {SettingId::TabStops, 2},
      {SettingId::Port, 1},          {SettingId::Baud, 9600},            {SettingId::Parity, 0},
      {SettingId::Checksum, 3},      {SettingId::RetryLimit, 3},         {SettingId::KermitPacketDelay, 20},
      {SettingId::Angle, 1},         {SettingId::FractionMark, 1},       {SettingId::VarManage, 2},
      {SettingId::EnhancedTransfer, 0}, {SettingId::ColorSet, 1},        {SettingId::HelpWinBold, kColourUnset},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.Value(c.id), c.value) << t.Record(c.id).def->name;
  }
  EXPECT_EQ(t.Text(SettingId::KermitPath), "JOVKERM.EXE");
  EXPECT_EQ(t.Text(SettingId::CustomEditor), "");
  // Integer division gives 419: 419 lines of 78 take 32682, while a 420th would need 32760 and
  // pass 32756.
  EXPECT_EQ(t.MaxLineCount(), 32756 / 78);
}

TEST(SettingsTable, MonochromeAdapterDefaultsToBlackAndWhite) {
  SettingsTable t;
  t.ResetToDefaults(true);
  EXPECT_EQ(t.ColorSet(), kColourSetMono);
  t.ResetToDefaults(false);
  EXPECT_EQ(t.ColorSet(), kColourSetDay);
}

TEST(SettingsTable, FindsKeysInAnyCaseAndWithinTheirSection) {
  SettingsTable t;
  ASSERT_NE(t.Find("tabstops"), nullptr);
  EXPECT_EQ(t.Find("TABSTOPS")->def->id, SettingId::TabStops);
  EXPECT_EQ(t.Find("insert/replace")->def->id, SettingId::InsertReplace);
  EXPECT_EQ(t.Find("NoSuchKey"), nullptr);
  EXPECT_NE(t.Find(SectionId::Editor, "TabStops"), nullptr);
  EXPECT_EQ(t.Find(SectionId::Environment, "TabStops"), nullptr);
}

TEST(SettingsTable, SectionsHoldTheirSettingsInOrder) {
  SettingsTable t;
  size_t total = 0;
  for (int i = 0; i < kSectionCount; ++i) {
    auto id = static_cast<SectionId>(i);
    for (const Settings& s : t.Section(id)) EXPECT_EQ(s.def->section, id) << s.def->name;
    total += t.Section(id).size();
  }
  // The loop shows that each listed setting belongs to its section; the total then catches a
  // setting that no section lists.
  EXPECT_EQ(total, static_cast<size_t>(kSettingCount));
  EXPECT_EQ(t.Section(SectionId::Colors).size(), 18u);
  EXPECT_EQ(t.Section(SectionId::Editor).front().def->name, "Insert/Replace");
  EXPECT_EQ(SectionName(SectionId::DataCom), "DataCom");
}

TEST(SettingsTable, ColourClassesMapToTheirItems) {
  SettingsTable t;
  EXPECT_EQ(SettingsTable::ColourItemId(1), SettingId::EditWinText);
  EXPECT_EQ(SettingsTable::ColourItemId(7), SettingId::SystemText);
  EXPECT_EQ(SettingsTable::ColourItemId(17), SettingId::HelpWinBold);
  t.SetValue(SettingId::ShortCutKey, 0x1F);
  EXPECT_EQ(t.ColourItem(9), 0x1F);
  // Colour classes run from 1 to 17, so 0 and 18 are the nearest values outside and must not yield
  // a neighbouring item's colour.
  EXPECT_EQ(t.ColourItem(0), kColourInvalid);
  EXPECT_EQ(t.ColourItem(18), kColourInvalid);
}

TEST(SettingsTable, SetTextMarksTheStringChanged) {
  SettingsTable t;
  t.SetText(SettingId::CustomEditor, "vi");
  EXPECT_EQ(t.Text(SettingId::CustomEditor), "vi");
  EXPECT_EQ(t.Record(SettingId::CustomEditor).state, kStateChanged);
}

TEST(SettingsTable, MacroKeysAndAltMask) {
  EXPECT_EQ(CtrlMacroKey('a'), 1);
  EXPECT_EQ(CtrlMacroKey('Z'), 26);
  // An Alt code is the PC scan code in the high byte over a zero low byte: X has scan code 0x2D,
  // giving 0x2D00. Scan codes follow the keyboard's layout, so they cannot be counted from the
  // letter as the Ctrl codes 1 to 26 can.
  EXPECT_EQ(AltMacroKey('x'), 0x2D00);
  EXPECT_EQ(AltMacroKey('A'), 0x1E00);
  EXPECT_EQ(AltMacroKey('q'), 0x1000);
  EXPECT_EQ(AltMacroKey('1'), 0);
  EXPECT_EQ(CtrlMacroKey('['), 0);

  SettingsTable t;
  t.AddMacro({CtrlMacroKey('B'), {"ctrl"}});
  t.AddMacro({AltMacroKey('X'), {"first"}});
  t.AddMacro({AltMacroKey('X'), {"second"}});
  // Two macros on Alt+X still give the single bit 23, and the Ctrl+B macro gives none. FindMacro
  // returns the one added first, so a later duplicate does not replace it.
  EXPECT_EQ(t.AltMacroMask(), 1u << ('X' - 'A'));
  ASSERT_NE(t.FindMacro(AltMacroKey('X')), nullptr);
  EXPECT_EQ(t.FindMacro(AltMacroKey('X'))->lines[0], "first");
  EXPECT_EQ(t.FindMacro(AltMacroKey('B')), nullptr);
  t.ResetToDefaults(false);
  EXPECT_TRUE(t.Macros().empty());
  EXPECT_EQ(t.AltMacroMask(), 0u);
}

TEST(SettingsTable, ValueWordsMatchWholeWordsAndWriteTheFirst) {
  int16_t v = -1;
  EXPECT_TRUE(ValueForWord(YesNoWords(), "EXCELLENT", v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(ValueForWord(YesNoWords(), "ye", v));
  EXPECT_FALSE(ValueForWord(YesNoWords(), "yes please", v));
  EXPECT_EQ(WordForValue(YesNoWords(), 0), "No");
  EXPECT_EQ(WordForValue(ColourWords(), 7), "LtGray");
  EXPECT_EQ(WordForValue(ColourWords(), 16), "");
}

TEST(SettingsTable, OnlyTheFirstErrorIsKeptAndReportedWithItsText) {
  SettingsTable t;
  Messages messages;
  EXPECT_EQ(t.SettingsErrorStatus(messages), kOk);
  t.RecordSettingsError(7);
  t.RecordSettingsError(9);
  EXPECT_EQ(t.SettingsError(), 7);
  EXPECT_EQ(t.SettingsErrorStatus(messages), kMessageFormatted);
  EXPECT_EQ(messages.Buffer().LastCode(), msg::kInvalidSettingsData);
  EXPECT_EQ(messages.Buffer().Text(), "Invalid data in initialization file JOV.INI,\nstarting on line 7");

  // Without this reset the 7 would stay as the first error and the next one would be dropped. The
  // recorded number can be a line of JOV.INI or, as here, a message code.
  t.ResetToDefaults(false);
  t.RecordSettingsError(msg::kCannotReadFile);
  EXPECT_EQ(t.SettingsErrorStatus(messages), kMessageFormatted);
  EXPECT_EQ(messages.Buffer().Text(), "Cannot read from file JOV.INI");
}

}  // namespace
}  // namespace jov
