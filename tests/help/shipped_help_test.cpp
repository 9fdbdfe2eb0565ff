// The help files built from data/help, as Jovix finds them beside itself.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "help/help_format.h"
#include "help/help_names.h"
#include "help/help_text.h"
#include "sim/calculator.h"
#include "sim/commands.h"
#include "sim/display.h"
#include "status/messages.h"
#include "translate/calc_chars.h"

namespace jov::help {
namespace {

std::string ReadBin(const std::string& name) {
  std::ifstream in(std::string(JOV_BIN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

class ShippedHelpTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    topics_ = new std::string(ReadBin("JOV1.HLP"));
    shortHelp_ = new std::string(ReadBin("JOV2.HLP"));
  }
  static void TearDownTestSuite() {
    delete topics_;
    delete shortHelp_;
  }
  static bool HasTopic(std::string_view name) {
    uint32_t offset = 0;
    return FindTopicOffset(*topics_, name, offset) == ReadResult::Ok;
  }
  static std::string* topics_;
  static std::string* shortHelp_;
};

std::string* ShippedHelpTest::topics_ = nullptr;
std::string* ShippedHelpTest::shortHelp_ = nullptr;

TEST_F(ShippedHelpTest, TheHelpMenuTopicsExist) {
  for (ErrorCode code : {msg::kHelpContents, msg::kCommandDictionary, msg::kHelpOnHelp}) EXPECT_TRUE(HasTopic(MessageTableText(code))) << code;
}

TEST_F(ShippedHelpTest, EveryCalculatorCommandHasADictionaryEntry) {
  CharOptions direct;
  direct.directChars = true;  // the editor's form of the symbols, as F1 finds them
  for (auto group : {sim::StackCommands(), sim::ArithmeticCommands(), sim::LogicCommands(), sim::ObjectCommands(),
                     sim::MemoryCommands(), sim::FlagCommands(), sim::ProgramCommands()}) {
    for (const sim::CommandDef& c : group) {
      std::string name;
      for (char ch : std::string_view(c.name)) name += CalcCharToText(static_cast<uint8_t>(ch), direct).View();
      EXPECT_TRUE(HasTopic(name)) << c.name;
    }
  }
  for (const char* word : {"IF", "CASE", "FOR", "START", "WHILE", "DO", "IFERR", "THEN", "END", "\x1A"}) {
    EXPECT_TRUE(HasTopic(word)) << word;
  }
}

TEST_F(ShippedHelpTest, EveryTopicReadsBackAndEveryLinkLeadsToATopic) {
  uint32_t at = 0;
  ASSERT_EQ(FindTopicOffset(*topics_, "Contents", at), ReadResult::Ok);
  HelpTopic topic;
  ASSERT_EQ(ReadTopic(*topics_, at, 127, topic), ReadResult::Ok);
  EXPECT_EQ(topic.previous, 0u) << "Contents comes first";
  std::set<uint32_t> seen;
  while (at != 0 && seen.insert(at).second) {
    ASSERT_EQ(ReadTopic(*topics_, at, 127, topic), ReadResult::Ok) << at;
    EXPECT_LE(topic.title.size(), 76u);
    for (const HelpLine& line : topic.lines) {
      EXPECT_LE(line.size(), 73u) << topic.title;
      std::string target;
      bool inLink = false;
      for (const HelpCell& cell : line) {
        if (cell.ch == kLinkOpen) {
          inLink = true;
          target.clear();
        } else if (cell.ch == kLinkClose && inLink) {
          inLink = false;
          EXPECT_TRUE(CommandLinkOf(target) != CommandLink::None || HasTopic(target)) << target;
        } else if (inLink) {
          target += static_cast<char>(cell.ch);
        }
      }
      EXPECT_FALSE(inLink) << topic.title;
    }
    at = topic.next;
  }
  EXPECT_EQ(at, 0u) << "the browse chain runs in a circle";
  EXPECT_GT(seen.size(), 150u);
}

TEST_F(ShippedHelpTest, EveryMenuItemMessageAndDialogHasShortHelp) {
  // Menu title, then its items with separators (0) in their places.
  const std::vector<std::vector<int>> menus = {
      {1, 2, 3, 4, 5, 6, 0, 8, 9, 0, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 0, 9}, {1, 2, 3, 4},
      {1, 2, 3, 0, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 0, 7, 8, 0, 10, 11, 0, 13, 14},
      {1, 2, 3, 4}, {1, 2, 3, 4, 5}};
  std::vector<int> contexts;
  for (size_t m = 0; m < menus.size(); ++m) {
    int base = 900 + 100 * static_cast<int>(m + 1);
    contexts.push_back(base);
    for (int item : menus[m]) {
      if (item != 0) contexts.push_back(base + item);
    }
  }
  for (int code = -300; code >= -899; --code) {
    const char* text = MessageTableText(static_cast<ErrorCode>(code));
    if (text && *text) contexts.push_back(-code);
  }
  for (int c = 2000; c <= 2015; ++c) {
    if (c != 2012) contexts.push_back(c);
  }
  for (int c : {2100, 2101, 2102, 2103, 2104, 2200, 2201, 2202, 2204, 2205, 2206, 2207, 2208, 2209}) {
    contexts.push_back(c);
  }
  for (int c : contexts) {
    ShortHelpText text;
    ASSERT_EQ(ReadShortHelpText(*shortHelp_, c, text), ReadResult::Ok) << c;
    EXPECT_FALSE(text.lines.empty()) << c;
  }
}

}  // namespace
}  // namespace jov::help

namespace jov::help {
namespace {

std::string PlainText(const HelpLine& line) {
  std::string s;
  for (const HelpCell& c : line) s += static_cast<char>(c.ch);
  return s;
}

std::string ToCalc(std::string_view pc) {
  std::string s;
  for (char ch : pc) s += static_cast<char>(PcCharToCalc(static_cast<uint8_t>(ch)));
  return s;
}

// Runs `input` on a calculator that holds a variable ANSWER and a
// directory GAMES, and shows the stack as the dictionary writes it.
std::string RunExample(const std::string& input) {
  sim::Calculator calc;
  if (calc.ExecuteLine("42 'ANSWER' STO 'GAMES' CRDIR") != sim::CalcError::None) return "Set-up failed";
  if (calc.ExecuteLine(ToCalc(input)) != sim::CalcError::None) return "Error";
  std::string shown;
  for (const sim::Object& o : calc.Stack()) {
    if (!shown.empty()) shown += ' ';
    for (char ch : sim::DisplayObject(o, calc.Display())) {
      shown += CalcCharToText(static_cast<uint8_t>(ch), CharOptions{true, false}).View();
    }
  }
  return shown;
}

TEST_F(ShippedHelpTest, TheDictionaryExamplesGiveWhatTheySay) {
  uint32_t at = 0;
  ASSERT_EQ(FindTopicOffset(*topics_, "Contents", at), ReadResult::Ok);
  HelpTopic topic;
  int checked = 0;
  while (at != 0 && ReadTopic(*topics_, at, 127, topic) == ReadResult::Ok) {
    for (size_t i = 0; i + 2 < topic.lines.size(); ++i) {
      if (PlainText(topic.lines[i]) != "Example:") continue;
      std::string input = PlainText(topic.lines[i + 1]).substr(4);
      std::string result = PlainText(topic.lines[i + 2]);
      if (!result.starts_with("  leaves  ")) continue;  // an example told in words
      result = result.substr(10, result.find("  (") - 10);
      if (result.empty() || result[0] == '(' || result.starts_with("Error")) continue;  // said in words
      EXPECT_EQ(RunExample(input), result) << topic.title << ": " << input;
      ++checked;
    }
    at = topic.next;
  }
  EXPECT_GT(checked, 80);
}

}  // namespace
}  // namespace jov::help
