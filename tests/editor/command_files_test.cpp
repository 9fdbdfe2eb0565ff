/*
 * Checks that the command words used for conversion are read from the .CMD files of a directory.
 * Load runs over a temporary tree that stands for C:\, and the tests then look the words up in
 * Words() and read the reported message numbers. The last test loads the shipped file instead and
 * compares it with the command tables of the simulator.
 */
#include "editor/command_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/host_tree.h"
#include "sim/commands.h"
#include "translate/text_translate.h"

namespace jov::editor {
namespace {

class CommandFilesTest : public EditorFixture {
 protected:
  void Load() { conversions_.Load(fs_, messages_, "C:\\", settings_, {}); }

  // Has to come before fs_, which is built from its root.
  platform::testing::HostTree tree_;
  platform::FileSystem fs_{{{3, tree_.Root()}}, tree_.Root()};
  CommandConversions conversions_;
};

TEST_F(CommandFilesTest, EveryFileOfTheDirectoryIsRead) {
  // A blank before the word, upper case, text after a semicolon, comment lines and empty lines
  // must not get in the way of the words.
  tree_.Write("A.CMD", "dup\r\n  SWAP ; exchange\r\n; comment\r\n\r\n");
  tree_.Write("B.CMD", "2drop\n");
  tree_.Write("C.TXT", "over\n");
  Load();
  EXPECT_TRUE(reported_.empty());
  // Words are listed by first letter, with d as 4 and s as 19. The letter itself is left out and
  // the length of the rest stands in front, so "dup" is stored as 2 and "up".
  EXPECT_EQ(conversions_.Words().List(4), std::string("\x02up"));
  EXPECT_EQ(conversions_.Words().List(19), std::string("\x03wap"));
  EXPECT_TRUE(conversions_.Words().Contains("2drop"));
  EXPECT_FALSE(conversions_.Words().Contains("over"));
}

// A first file with a bad line in it and the one message number it must report.
struct BadFileCase {
  const char* name;
  std::string firstFile;
  int reported;
};

class BadCommandFileTest : public CommandFilesTest, public ::testing::WithParamInterface<BadFileCase> {};

// The word before the bad line stays. The word after it and the whole second file are not read, so
// neither "drop" nor "swap" is known.
TEST_P(BadCommandFileTest, StopsTheLoadingAndKeepsWhatWasRead) {
  tree_.Write("A.CMD", GetParam().firstFile);
  tree_.Write("B.CMD", "swap\n");
  Load();
  EXPECT_EQ(reported_, std::vector<int>{GetParam().reported});
  EXPECT_TRUE(conversions_.Words().Contains("dup"));
  EXPECT_FALSE(conversions_.Words().Contains("drop"));
  EXPECT_FALSE(conversions_.Words().Contains("swap"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadCommandFileTest,
                         ::testing::Values(BadFileCase{"OneCharacterCommand", "dup\n; c\nx\ndrop\n", 603},
                                           BadFileCase{"ControlCharacter", "dup\nd\x07rop\ndrop\n", 602},
                                           BadFileCase{"CharacterAbove127", "dup\n\xe3\ndrop\n", 602}),
                         CaseName());

TEST_F(CommandFilesTest, TheFilesAreReadOnceAndOnlyWithConversionsOn) {
  tree_.Write("A.CMD", "dup\n");
  settings_.SetValue(SettingId::ConvertCommands, 0);
  Load();
  EXPECT_FALSE(conversions_.Loaded());
  settings_.SetValue(SettingId::ConvertCommands, 1);
  Load();
  EXPECT_TRUE(conversions_.Loaded());
  // Written after the first successful load. Switching the setting off and on and loading again
  // must not pick it up.
  tree_.Write("B.CMD", "swap\n");
  settings_.SetValue(SettingId::ConvertCommands, 0);
  settings_.SetValue(SettingId::ConvertCommands, 1);
  Load();
  EXPECT_TRUE(conversions_.Words().Contains("dup"));
  EXPECT_FALSE(conversions_.Words().Contains("swap"));
}

// The conversion file shipped beside the program knows every command of
// the calculator (those of two characters or more: a one-character
// command cannot be listed).
TEST_F(CommandFilesTest, TheShippedFileListsEveryCommandOfTheCalculator) {
  const platform::FileSystem bin{{{3, JOV_BIN_DIR}}, JOV_BIN_DIR};
  conversions_.Load(bin, messages_, "C:\\", settings_, {});
  EXPECT_TRUE(reported_.empty());
  int checked = 0;
  for (auto group : {sim::StackCommands(), sim::ArithmeticCommands(), sim::LogicCommands(), sim::ObjectCommands(),
                     sim::MemoryCommands(), sim::FlagCommands(), sim::ProgramCommands()}) {
    for (const sim::CommandDef& command : group) {
      if (std::string_view(command.name).size() < 2) continue;
      // Brings the name into the form the word list holds: its bytes as text, passed through
      // TranslateText, then in lower case. Only A to Z are lowered, so bytes above 127 stay as
      // they are.
      std::string typed;
      for (const char* c = command.name; *c != 0; ++c) {
        typed += CalcCharToText(static_cast<uint8_t>(*c), CharOptions{}).View();
      }
      TranslateText(typed, false, CharOptions{});
      for (char& ch : typed) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      EXPECT_TRUE(conversions_.Words().Contains(typed)) << command.name;
      ++checked;
    }
  }
  // Keeps the test from passing without a single command compared.
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace jov::editor
