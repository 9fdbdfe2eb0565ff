// The help files built from data/help, as Jovix finds them beside itself.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "translate/text_translate.h"
#include "ui/help_contexts.h"
#include "ui/menu_table.h"

namespace jov::help {
namespace {

// The bytes come back as stored, and a file that cannot be opened gives an empty string, so its
// absence shows only when a lookup fails.
std::string ReadBin(const std::string& name) {
  std::ifstream in(std::string(JOV_BIN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Both help files are read once for the whole suite and shared through static pointers, as the
// tests only look things up in them.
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
      // Command names are in the calculator's character set, so each character is converted and
      // its text appended. The cast to uint8_t keeps codes above 127 from turning negative where
      // char is signed.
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
  // Offset 0 ends the chain, and insert gives false for an offset met before, which stops the walk
  // in a circle. With topics at 10, 20 and back to 10, the loop ends with at still 10, and the
  // check for 0 after it fails.
  while (at != 0 && seen.insert(at).second) {
    ASSERT_EQ(ReadTopic(*topics_, at, 127, topic), ReadResult::Ok) << at;
    EXPECT_LE(topic.title.size(), 76u);
    for (const HelpLine& line : topic.lines) {
      EXPECT_LE(line.size(), 73u) << topic.title;
      std::string target;
      // The link state starts afresh on each line, so a link has to close on the line where it
      // opens; one left open is reported after the line's last cell.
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

// The contexts the program passes: the menu bar's (900 + 100 x title +
// item, the title alone with item 0), every reportable message's number,
// and the dialogs' and boxes' own numbers.
std::vector<int> ProgramContexts() {
  std::vector<int> contexts;
  const std::span<const ui::Menu> menus = ui::MenuTable();
  for (size_t m = 0; m < menus.size(); ++m) {
    // m counts from 0 but titles from 1, so the first menu's base is 1000 and its third item's
    // context is 1003.
    const int base = 900 + 100 * static_cast<int>(m + 1);
    contexts.push_back(base);
    // An entry with empty text ends a menu's items. A separator gets no context but still uses up
    // a number: with an item at index 0 and a "-" at index 1, the next item is base + 3, not base
    // + 2.
    for (size_t i = 0; !menus[m].items[i].text.empty(); ++i) {
      if (menus[m].items[i].text != "-") contexts.push_back(base + static_cast<int>(i + 1));
    }
  }
  // Message codes are negative and their contexts are the same numbers made positive, 300 to 899,
  // which stay below the menus' 1000 and up.
  for (int code = -300; code >= -899; --code) {
    const char* text = MessageTableText(static_cast<ErrorCode>(code));
    if (text && *text) contexts.push_back(-code);
  }
  contexts.insert(contexts.end(), ui::help_context::kAll.begin(), ui::help_context::kAll.end());
  return contexts;
}

TEST_F(ShippedHelpTest, EveryContextTheProgramPassesHasShortHelp) {
  for (int c : ProgramContexts()) {
    ShortHelpText text;
    ASSERT_EQ(ReadShortHelpText(*shortHelp_, c, text), ReadResult::Ok) << c;
    EXPECT_FALSE(text.lines.empty()) << c;
  }
}

// A menu item's name: without its hot-letter mark, its shortcut key and
// the dots of a command with a dialog.
std::string ItemName(std::string_view text) {
  std::string name;
  // Without two blanks find gives npos and substr takes the whole text. The dots can be tested for
  // only after this cut, which puts them at the end: "~Open...  F3" becomes "Open..." and then
  // "Open".
  for (char c : text.substr(0, text.find("  "))) {
    if (c != '~') name += c;
  }
  if (name.ends_with("...")) name.resize(name.size() - 3);
  return name;
}

std::vector<std::string> LinksOf(const HelpTopic& topic) {
  std::vector<std::string> links;
  for (const HelpLine& line : topic.lines) {
    std::string target;
    for (const HelpCell& cell : line) {
      if (cell.ch == kLinkOpen) {
        target.clear();
      } else if (cell.ch == kLinkClose) {
        links.push_back(target);
      } else {
        // Text outside links gathers here too, but the next opening mark clears it, so it does not
        // get into that link's name.
        target += static_cast<char>(cell.ch);
      }
    }
  }
  return links;
}

bool StartsWithName(std::string_view link, std::string_view name) {
  return link.size() >= name.size() && SameHelpName(link.substr(0, name.size()), name);
}

TEST_F(ShippedHelpTest, EveryMenuHasATopicThatLeadsToATopicPerCommand) {
  for (const ui::Menu& menu : ui::MenuTable()) {
    const std::string topicName = ItemName(menu.title) + " Menu";
    uint32_t at = 0;
    ASSERT_EQ(FindTopicOffset(*topics_, topicName, at), ReadResult::Ok) << topicName;
    HelpTopic topic;
    ASSERT_EQ(ReadTopic(*topics_, at, 127, topic), ReadResult::Ok);
    const std::vector<std::string> links = LinksOf(topic);
    for (size_t i = 0; !menu.items[i].text.empty(); ++i) {
      if (menu.items[i].text == "-") continue;
      const std::string name = ItemName(menu.items[i].text);
      // A command's topic may say more than its name ("Restore User Memory").
      const bool linked = std::any_of(links.begin(), links.end(), [&](const std::string& link) {
        return StartsWithName(link, name) && HasTopic(link);
      });
      EXPECT_TRUE(linked) << topicName << ": " << name;
    }
  }
}

TEST_F(ShippedHelpTest, EveryCommandOfTheConversionFileHasADictionaryEntry) {
  std::ifstream in(std::string(JOV_BIN_DIR) + "/VEXON.CMD");
  ASSERT_TRUE(in) << "VEXON.CMD";
  int commands = 0;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the \r of a CR LF ending in place, where it would become part of the name
    // looked up. Removing it first also lets a line with nothing else count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // As the editor shows the command, and F1 asks for it.
    std::string shown = line;
    CharOptions direct;
    direct.directChars = true;
    TranslateText(shown, false, direct);
    EXPECT_TRUE(HasTopic(shown)) << line;
    ++commands;
  }
  EXPECT_GT(commands, 50);
}

TEST_F(ShippedHelpTest, TheSubjectsACalculatorProgrammerLooksForHaveTopics) {
  for (const char* name : {"Application File Format", "Escape Sequences", "Digraphs", "Vexon Immediate Window",
                           "Transferring Variables", "Transfer Failures", "Serial Ports", "Simulator",
                           "Context-Sensitive Help", "Last Help", "Help Window"}) {
    EXPECT_TRUE(HasTopic(name)) << name;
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
  // A new calculator for each example keeps what one leaves on the stack or in memory from
  // reaching the next. Failures come back as text, so the caller's comparison reports them.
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
    // An example takes three lines: heading, input and result. Adding 2 to i, rather than taking 2
    // from the size, keeps the unsigned bound from wrapping round in a topic of fewer than two
    // lines.
    for (size_t i = 0; i + 2 < topic.lines.size(); ++i) {
      if (PlainText(topic.lines[i]) != "Example:") continue;
      std::string input = PlainText(topic.lines[i + 1]).substr(4);
      std::string result = PlainText(topic.lines[i + 2]);
      if (!result.starts_with("  leaves  ")) continue;  // an example told in words
      // The prefix is 10 characters long, and a remark after two blanks is cut off: in "  leaves
      // 6  (note)" the remark is found at 11, so one character, "6", is kept. In "  leaves
      // (nothing)" it is found at 8, the unsigned 8 - 10 wraps to a huge length, and "(nothing)"
      // is kept whole for the next line to skip. A missing remark likewise keeps the rest of the
      // line.
      result = result.substr(10, result.find("  (") - 10);
      if (result.empty() || result[0] == '(' || result.starts_with("Error")) continue;  // said in words
      // As documented errors are skipped above, an "Error" from RunExample is a mismatch here.
      EXPECT_EQ(RunExample(input), result) << topic.title << ": " << input;
      ++checked;
    }
    at = topic.next;
  }
  // Without this floor, a change in how examples are laid out could leave nothing to compare and
  // the test would still pass.
  EXPECT_GT(checked, 80);
}

}  // namespace
}  // namespace jov::help
