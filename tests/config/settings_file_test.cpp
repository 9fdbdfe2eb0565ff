/*
 * Checks loading and saving of the settings file against real files in a temporary host directory.
 * A typical test writes JOV.INI with plain host calls, loads it into table_, changes some
 * settings, saves, and compares the bytes on the host with what is expected. Loading comes before
 * the changes because it puts the table back to its defaults. The failure tests also check the
 * returned code, the text caught by the screen reporter, and that neither a damaged JOV.INI nor a
 * left-over JOVNEW.INI remains.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "platform/dos_fs.h"

namespace jov {
namespace {

namespace fs = std::filesystem;

// Drive C: is a fresh host directory; the settings directory is C:\CFG.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it can't be a pointer to a literal.
    char pattern[] = "/tmp/jov-cfg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "CFG");
    // Drive number 3 is C:, so C:\CFG resolves to the CFG directory just made.
    files_.emplace(std::map<int, std::string>{{3, root_.string()}}, root_.string());
    // Reports are collected here, so a test can compare their exact text or show that there were
    // none.
    messages_.SetScreenReporter([this](const ReportText& r) { reports_.push_back(r.text); });
  }
  void TearDown() override {
    fs::remove_all(root_);
  }

  fs::path Host(const char* name) const { return root_ / "CFG" / name; }
  void WriteHost(const char* name, const std::string& bytes) const {
    std::ofstream(Host(name), std::ios::binary) << bytes;
  }
  std::string ReadHost(const char* name) const {
    std::ifstream in(Host(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  uint32_t Load() { return LoadSettings(table_, *files_, kDir, false, {}); }
  ErrorCode Save() { return SaveSettings(table_, *files_, messages_, kDir); }

  static constexpr const char* kDir = "C:\\CFG";
  fs::path root_;
  // Optional because it needs the root directory, which is not known until SetUp has run.
  std::optional<platform::FileSystem> files_;
  SettingsTable table_;
  Messages messages_;
  std::vector<std::string> reports_;
};

// The separator is added only where it is missing: "C:" gains a backslash, "C:\" does not get a
// second one.
TEST_F(SettingsFileTest, PathsJoinTheSettingsDirectory) {
  EXPECT_EQ(SettingsFilePath("C:\\CFG"), "C:\\CFG\\JOV.INI");
  EXPECT_EQ(SettingsFilePath("C:"), "C:\\JOV.INI");
  EXPECT_EQ(NewSettingsFilePath("C:\\"), "C:\\JOVNEW.INI");
}

// The host file has a lower-case name and is still found. Text after the Ctrl-Z byte is not read,
// otherwise the second [Editor] would count as a bad line. The result has one bit per Alt macro
// letter, here bit 16 for Q.
TEST_F(SettingsFileTest, LoadsADosTextFile) {
  WriteHost("jov.ini", "[Editor]\r\nTabStops = 4\r\n[macros]\r\nA+Q = hi\r\n\x1a[Editor]\r\n");
  EXPECT_EQ(Load(), 1u << ('Q' - 'A'));
  EXPECT_EQ(table_.TabStops(), 4);
  EXPECT_EQ(table_.SettingsError(), 0);
}

TEST_F(SettingsFileTest, WithoutAFileTheDefaultsStand) {
  // A value set beforehand shows that loading resets the table even when there is no file: 9 goes
  // back to 2.
  table_.SetValue(SettingId::TabStops, 9);
  EXPECT_EQ(Load(), 0u);
  EXPECT_EQ(table_.TabStops(), 2);
  EXPECT_EQ(table_.SettingsError(), 0);
}

TEST_F(SettingsFileTest, NothingChangedLeavesTheFileAlone) {
  // A rewrite would show up as changed line ends or lost blank lines.
  WriteHost("JOV.INI", "[Editor]\nTabStops=4\n\n\n");  // bare LF, trailing blanks
  Load();
  EXPECT_EQ(Save(), kOk);
  EXPECT_EQ(ReadHost("JOV.INI"), "[Editor]\nTabStops=4\n\n\n");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SettingsFileTest, SaveReplacesTheFileThroughJovnew) {
  WriteHost("JOV.INI", "; mine\r\n[Editor]\r\nTabStops = 2\r\nLineLength = 80\r\n");
  Load();
  table_.SetValue(SettingId::TabStops, 4);
  // The leading blanks force quotes in the file; without them the next load would strip the
  // blanks.
  table_.SetText(SettingId::CustomEditor, "  vi");
  EXPECT_EQ(Save(), kOk);
  EXPECT_EQ(ReadHost("JOV.INI"),
            "; mine\r\n[Editor]\r\nTabStops = 4\r\nLineLength = 80\r\nCustomEditor = \"  vi\"\r\n");
  EXPECT_FALSE(fs::exists(Host("JOVNEW.INI")));
  EXPECT_TRUE(reports_.empty());

  SettingsTable again;
  LoadSettings(again, *files_, kDir, false, {});
  EXPECT_EQ(again.TabStops(), 4);
  EXPECT_EQ(again.Text(SettingId::CustomEditor), "  vi");
}

TEST_F(SettingsFileTest, SaveKeepsEveryByteOfTheUsersFileButTheChangedLines) {
  // The old text mixes odd spacing, comments, an unknown key, a macro whose text looks like a
  // setting, and a second [editor] section. A save must change the lines of the changed settings
  // and leave the rest alone, including the decoy TabStops in the macro and the ignored one at the
  // end.
  const std::string old =
      "; Jovix settings of Ann\r\n"
      "\r\n"
      "[environment]\r\n"
      "  Beep=yes\t\r\n"
      "ShowCharBar   =   no\r\n"
      "FancyThing = 12\r\n"  // unknown: a bad line, kept as it stands
      "\r\n"
      "   ; editor below   \r\n"
      "[ Editor ]\r\n"
      "\tTabStops\t=\t2\r\n"
      "LineLength = 90\r\n"
      "\r\n"
      "\r\n"
      "[macros]\r\n"
      "C+T = TabStops = 9\r\n"
      "a+h = << \\n >>\r\n"
      "\r\n"
      "[DataCom]\r\n"
      "Port = COM2\r\n"
      "Baud=2400\r\n"
      "; end of datacom\r\n"
      "[editor]\r\n"
      "TabStops = 7\r\n";
  WriteHost("JOV.INI", old);
  // Only the Alt macro a+h sets a bit; C+T is a Ctrl macro and is counted in Macros() but not in
  // the mask.
  EXPECT_EQ(Load(), 1u << ('H' - 'A'));
  EXPECT_EQ(table_.SettingsError(), 6);
  ASSERT_EQ(table_.Macros().size(), 2u);
  table_.SetValue(SettingId::Beep, 0);
  table_.SetValue(SettingId::TabStops, 4);
  table_.SetValue(SettingId::AutoIndent, 0);
  table_.SetText(SettingId::CustomKermit, "set file type binary");
  table_.SetValue(SettingId::EditWinText, 0x1E);
  EXPECT_EQ(Save(), kOk);

  std::string expected = old;
  // Replaces the first match. The assertion leaves just the lambda when the text is not found, so
  // the test itself goes on to the comparison.
  auto change = [&expected](const std::string& from, const std::string& to) {
    const size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  // A changed line is written afresh in the form "Key = value", which drops its old indent, tabs
  // and spelling of the value.
  change("  Beep=yes\t\r\n", "Beep = No\r\n");
  change("\tTabStops\t=\t2\r\n", "TabStops = 4\r\n");
  // A key the section lacks goes after its last line that is not blank, ahead of the blank lines
  // that part it from the next section.
  change("LineLength = 90\r\n", "LineLength = 90\r\nAutoIndent = No\r\n");
  change("; end of datacom\r\n", "; end of datacom\r\nCustomKermit = set file type binary\r\n");
  // A section the file lacks is added at the end after two blank lines. The colour 0x1E is
  // background 1 times 16 plus foreground 14.
  expected += "\r\n\r\n[Colors]\r\n\r\nEditWinText = Yellow(14) Blue(1)\r\n";
  EXPECT_EQ(ReadHost("JOV.INI"), expected);
  EXPECT_TRUE(reports_.empty());

  SettingsTable again;
  LoadSettings(again, *files_, kDir, false, {});
  EXPECT_EQ(again.Value(SettingId::Beep), 0);
  EXPECT_EQ(again.TabStops(), 4);
  EXPECT_EQ(again.Value(SettingId::AutoIndent), 0);
  EXPECT_EQ(again.Value(SettingId::ShowCharBar), 0);
  EXPECT_EQ(again.Value(SettingId::Baud), 2400);
  EXPECT_EQ(again.Text(SettingId::CustomKermit), "set file type binary");
  EXPECT_EQ(again.Value(SettingId::EditWinText), 0x1E);
  EXPECT_EQ(again.Macros().size(), 2u);
}

TEST_F(SettingsFileTest, SaveCreatesAMissingFile) {
  Load();
  table_.SetValue(SettingId::Beep, 0);
  EXPECT_EQ(Save(), kOk);
  // In a new file the section header comes first, without the blank lines that set it off from
  // older text.
  EXPECT_EQ(ReadHost("JOV.INI"), "[Environment]\r\n\r\nBeep = No\r\n");
}

TEST_F(SettingsFileTest, NoSettingsDirectoryReportsJovnew) {
  table_.SetValue(SettingId::Beep, 0);
  // The report names JOVNEW.INI because the new file is written before the old one is touched.
  EXPECT_EQ(SaveSettings(table_, *files_, messages_, "C:\\NOWHERE"), msg::kCannotOpenFile);
  EXPECT_EQ(reports_, std::vector<std::string>{"Cannot open file JOVNEW.INI"});
}

TEST_F(SettingsFileTest, AFailedWriteKeepsTheOldFile) {
  const std::string old = "[Editor]\r\nTabStops = 2\r\n";
  WriteHost("JOV.INI", old);
  Load();
  table_.SetValue(SettingId::TabStops, 4);
  // Opening /dev/full succeeds and writing to it fails as on a full disk, so the error comes after
  // the new file is open.
  fs::create_symlink("/dev/full", Host("JOVNEW.INI"));
  EXPECT_EQ(Save(), msg::kCannotWriteFile);
  EXPECT_EQ(reports_, std::vector<std::string>{"Cannot write to file JOVNEW.INI"});
  EXPECT_EQ(ReadHost("JOV.INI"), old);
  // symlink_status looks at the link itself; a plain exists would follow it to /dev/full and find
  // that.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Host("JOVNEW.INI"))));
}

TEST_F(SettingsFileTest, AFailedRenameDropsJovnew) {
  fs::create_directory(Host("JOV.INI"));
  // A directory that is not empty can't be replaced by renaming a file over it, so the last step
  // of the save fails.
  fs::create_directory(Host("JOV.INI") / "KEEP");
  table_.SetValue(SettingId::Beep, 0);
  EXPECT_EQ(Save(), msg::kCannotWriteSettings);
  EXPECT_EQ(reports_, std::vector<std::string>{"Cannot write to initialization file JOV.INI"});
  EXPECT_FALSE(fs::exists(Host("JOVNEW.INI")));
  EXPECT_TRUE(fs::is_directory(Host("JOV.INI") / "KEEP"));
}

// /proc/self/mem opens, and reading it at offset 0 fails.
TEST_F(SettingsFileTest, AReadErrorIsRememberedAndStopsTheRewrite) {
  fs::create_symlink("/proc/self/mem", Host("JOV.INI"));
  Load();
  // After a read error the field holds the error code in place of a line number. Save returns the
  // same code and makes no new file, since rewriting from a text that was never read would lose
  // its contents.
  EXPECT_EQ(table_.SettingsError(), msg::kCannotReadFile);
  table_.SetValue(SettingId::Beep, 0);
  EXPECT_EQ(Save(), msg::kCannotReadFile);
  EXPECT_EQ(reports_, std::vector<std::string>{"Cannot read from file JOV.INI"});
  EXPECT_TRUE(fs::is_symlink(Host("JOV.INI")));
  EXPECT_FALSE(fs::exists(Host("JOVNEW.INI")));
}

}  // namespace
}  // namespace jov
