/*
 * Checks that saving settings alters as little of the user's JOV.INI text as possible. Rewrite
 * drives most tests: it loads the old text into a table, applies a change, asks
 * MarkChangedSettings whether anything differs, and then feeds the old lines through an
 * IniRewriter that emits the new ones. The loaded values are the baseline for that comparison, so
 * loading has to come before the change. The last tests check the text of single setting lines and
 * that a rewritten file loads back to the same settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/dos_text.h"
#include "config/settings_file.h"
#include "config/settings_writer.h"

namespace jov {
namespace {

// Every line gets its own newline, the last one too, so expected texts must end in "\n".
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Loads `old`, lets `change` alter the table, rewrites: the new file's text,
// or "(untouched)" when nothing is to be written.
template <typename Change>
std::string Rewrite(const std::string& old, Change change, bool oldFileExists = true) {
  SettingsTable table;
  LoadSettingsText(table, old, false, {});
  change(table);
  if (!MarkChangedSettings(table)) return "(untouched)";
  std::vector<std::string> out;
  // The rewriter hands over its lines one at a time through this callback, which keeps a reference
  // to out; out therefore has to outlive the rewriter.
  IniRewriter rewriter(table, [&out](std::string_view line) { out.emplace_back(line); });
  if (oldFileExists) {
    ForEachDosTextLine(old, [&rewriter](std::string_view line) { rewriter.CopyLine(line); });
  }
  // Settings whose section never appeared in the old lines can only be added once all lines have
  // been seen. With no old file this call produces the entire text.
  rewriter.Finish();
  return Join(out);
}

// Lower-case keys, odd spacing, comments and a TabStops line under [macros] are here on purpose: a
// rewrite that tidied lines or matched keys without regard to their section would show up as a
// difference.
const std::string kUserFile =
    "; my settings\n"
    "[Environment]\n"
    "beep=no   \n"
    "\n"
    "[Editor]\n"
    "  ; tabs for RPL\n"
    "TABSTOPS  =   2\n"
    "LineLength = 80\n"
    "\n"
    "[macros]\n"
    "A+X = one\\ntwo\n"
    "TabStops = 9\n"
    "\n"
    "[DataCom]\n"
    "Port = COM2\n";

TEST(SettingsWriter, NothingChangedWritesNothing) {
  EXPECT_EQ(Rewrite(kUserFile, [](SettingsTable&) {}), "(untouched)");
  // Setting a value back to what was loaded is no change either.
  EXPECT_EQ(Rewrite(kUserFile,
                    [](SettingsTable& t) {
                      t.SetValue(SettingId::TabStops, 7);
                      t.SetValue(SettingId::TabStops, 2);
                    }),
            "(untouched)");
}

TEST(SettingsWriter, OnlyTheChangedLineIsReplaced) {
  std::string expected = kUserFile;
  // The 15 characters are the whole old line, "TABSTOPS  =   2". The new line uses the table's own
  // spelling and spacing, and everything around it stays byte for byte.
  expected.replace(expected.find("TABSTOPS  =   2"), 15, "TabStops = 4");
  EXPECT_EQ(Rewrite(kUserFile, [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }), expected);
}

TEST(SettingsWriter, AMissingKeyFollowsTheSectionsLastLine) {
  const std::string old = "[Editor]\nLineLength = 80\n\n\n[DataCom]\nPort = 2\n";
  EXPECT_EQ(Rewrite(old, [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }),
            "[Editor]\nLineLength = 80\nTabStops = 4\n\n\n[DataCom]\nPort = 2\n");
  // At the end of the file the same, and trailing empty lines go.
  EXPECT_EQ(Rewrite("[Editor]\nLineLength = 80\n\n\n", [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }),
            "[Editor]\nLineLength = 80\nTabStops = 4\n");
}

TEST(SettingsWriter, AMissingSectionIsAppended) {
  // An appended section is set off by two empty lines before its header and one after it. At the
  // top of a new file the two leading lines are left out.
  EXPECT_EQ(Rewrite("[DataCom]\nPort = 2\n", [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }),
            "[DataCom]\nPort = 2\n\n\n[Editor]\n\nTabStops = 4\n");
  // A new file starts with the first header.
  EXPECT_EQ(Rewrite("",
                    [](SettingsTable& t) {
                      t.SetValue(SettingId::TabStops, 4);
                      t.SetValue(SettingId::Beep, 0);
                    },
                    false),
            "[Environment]\n\nBeep = No\n\n\n[Editor]\n\nTabStops = 4\n");
}

TEST(SettingsWriter, RepeatedSectionsAndMacrosAreCopiedAsTheyStand) {
  const std::string old =
      "[Editor]\nTabStops = 2\n[macros]\nTabStops = 9\n[Editor]\nTabStops = 5\n[Environment]\nBeep = yes\n";
  // Only the first [Editor] takes the new value; the TabStops lines under [macros] and the second
  // [Editor] are copied. HighRes has no line yet, so it is added at the end of [Environment].
  EXPECT_EQ(Rewrite(old,
                    [](SettingsTable& t) {
                      t.SetValue(SettingId::TabStops, 4);
                      t.SetValue(SettingId::HighRes, 1);
                    }),
            "[Editor]\nTabStops = 4\n[macros]\nTabStops = 9\n[Editor]\nTabStops = 5\n[Environment]\nBeep = yes\n"
            "HighRes = Yes\n");
}

TEST(SettingsWriter, AnUnknownHeaderDoesNotEndTheSection) {
  // The reader reads TabStops in Editor; the rewrite replaces that same line.
  const std::string old = "[Editor]\n[Nowhere]\nTabStops = 2\n";
  EXPECT_EQ(Rewrite(old, [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }),
            "[Editor]\n[Nowhere]\nTabStops = 4\n");
}

TEST(SettingsWriter, BadLinesAndKeysOutsideSectionsStay) {
  const std::string old = "TabStops = 3\n[Editor]\nTabStops = 3\xe9\nTabStops\nLineLength = 80\n";
  // None of the three TabStops lines counts as the setting's line: one stands before any header,
  // one has a byte the reader rejects and one has no value. All are kept, and a new line closes
  // the section.
  EXPECT_EQ(Rewrite(old, [](SettingsTable& t) { t.SetValue(SettingId::TabStops, 4); }),
            "TabStops = 3\n[Editor]\nTabStops = 3\xe9\nTabStops\nLineLength = 80\nTabStops = 4\n");
}

TEST(SettingsWriter, ValuesTheLimitsCorrectedAreWrittenBack) {
  // The change does nothing here: loading alone cuts 200 down to 132, and that difference from the
  // file is enough to cause a write.
  EXPECT_EQ(Rewrite("[Editor]\nLineLength = 200\n", [](SettingsTable&) {}), "[Editor]\nLineLength = 132\n");
}

TEST(SettingsWriter, StringsAreWrittenOnlyWhenMarked) {
  // Assigning the record's text directly bypasses SetText, which is what marks a string as
  // changed, so the new text is not noticed.
  EXPECT_EQ(Rewrite("[Editor]\n",
                    [](SettingsTable& t) { t.Record(SettingId::CustomEditor).text = "unmarked"; }),
            "(untouched)");
  EXPECT_EQ(Rewrite("[Editor]\nCustomEditor = \"  vi\"\n", [](SettingsTable&) {}), "(untouched)");
}

TEST(SettingsWriter, SettingLines) {
  SettingsTable t;
  struct Case {
    SettingId id;
    int16_t value;
    const char* line;
  } values[] = {
      {SettingId::TabStops, 4, "TabStops = 4"},
      {SettingId::RetryLimit, -2, "RetryLimit = -2"},
      {SettingId::Beep, 1, "Beep = Yes"},
      {SettingId::InsertReplace, 0, "Insert/Replace = Replace"},
      {SettingId::Port, 2, "Port = COM2"},
      {SettingId::FractionMark, 2, "FractionMark = ,"},
      {SettingId::ColorSet, 3, "ColorSet = B&W"},
      {SettingId::Baud, 1234, "Baud = "},
      {SettingId::EditWinText, 30, "EditWinText = Yellow(14) Blue(1)"},
      {SettingId::Shadow, 0x87, "Shadow = LtGray(7) DkGray(8)"},
      {SettingId::Shadow, kColourUnset, "Shadow = "},
      {SettingId::Shadow, kColourInvalid, "Shadow = "},
  };
  for (const Case& c : values) {
    // A colour byte holds the text colour in its low four bits and the background in the high
    // four: 30 is 0x1E, so 14 on 1, and 0x87 is 7 on 8. A value without a word, such as Baud 1234,
    // leaves the right side empty.
    t.SetValue(c.id, c.value);
    EXPECT_EQ(SettingLine(t.Record(c.id)), c.line);
  }
  struct TextCase {
    SettingId id;
    const char* text;
    const char* line;
  } texts[] = {
      {SettingId::CustomEditor, "vi %s", "CustomEditor = vi %s"},
      {SettingId::CustomEditor, "  vi", "CustomEditor = \"  vi\""},
      {SettingId::CustomEditor, "vi\t", "CustomEditor = \"vi\t\""},
      {SettingId::CustomEditor, "", "CustomEditor = "},
      {SettingId::CustomKermit, "set x=", "CustomKermit = \"set x=\""},
      {SettingId::CustomKermit, "\"quoted\"", "CustomKermit = \"\"quoted\"\""},
      {SettingId::KermitPath, "", "KermitPath = \"\""},
  };
  for (const TextCase& c : texts) {
    // Quotes protect a leading or trailing blank or tab, a trailing "=" and text already in
    // quotes, whose inner quotes are not escaped. An empty KermitPath, whose default is not empty,
    // is written as a quoted empty string, while an empty CustomEditor is left bare.
    t.SetText(c.id, c.text);
    EXPECT_EQ(SettingLine(t.Record(c.id)), c.line);
  }
}

TEST(SettingsWriter, WhatIsWrittenReadsBackTheSame) {
  auto change = [](SettingsTable& t) {
    t.SetValue(SettingId::TabStops, 4);
    t.SetValue(SettingId::Beep, 0);
    t.SetValue(SettingId::Parity, 3);
    t.SetValue(SettingId::EditWinText, 0x4E);
    t.SetValue(SettingId::ColorSet, 0);
    t.SetText(SettingId::CustomEditor, "  edit  ");
    t.SetText(SettingId::CustomKermit, "=set a=b=");
    t.SetText(SettingId::KermitPath, "");
  };
  // The empty text covers the case where all sections have to be appended.
  for (const std::string& old : {kUserFile, std::string()}) {
    SettingsTable expected;
    LoadSettingsText(expected, old, false, {});
    change(expected);
    SettingsTable reread;
    LoadSettingsText(reread, Rewrite(old, change), false, {});
    // Only the presence of an error is compared, since an error may be recorded as a line number
    // and added lines can shift it.
    EXPECT_EQ(reread.SettingsError() == 0, expected.SettingsError() == 0);
    for (int i = 0; i < kSettingCount; ++i) {
      auto id = static_cast<SettingId>(i);
      EXPECT_EQ(reread.Value(id), expected.Value(id)) << reread.Record(id).def->name;
      EXPECT_EQ(reread.Text(id), expected.Text(id)) << reread.Record(id).def->name;
    }
    EXPECT_EQ(reread.Macros().size(), expected.Macros().size());
  }
}

}  // namespace
}  // namespace jov
