// The manual pages against the programs as they are: the options each page
// lists are the ones its program's usage text lists, jovkerm's commands are
// the ones its help lists, and every page renders without a warning.
//
// A page's entries are the tags of its ".TP" paragraphs; an entry names one
// or more items separated by ", ", each the first bold run (\fB...\fR) of
// its part: "\fB\-h\fR, \fB\-\-help\fR" names -h and --help,
// "\fBset parity\fR \fBnone\fR|..." names "set parity".

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/run_program.h"

namespace jov {
namespace {

using test::ProgramResult;
using test::RunProgram;
using Names = std::set<std::string>;

std::string PagePath(const std::string& page) { return std::string(JOV_SOURCE_DIR) + "/man/" + page; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadPage(const std::string& page) {
  std::ifstream in(PagePath(page));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of one ".SH" section.
std::vector<std::string> Section(const std::string& page, const std::string& title) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(ReadPage(page))) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + title;
      continue;
    }
    if (inside) section.push_back(line);
  }
  return section;
}

std::string Unescaped(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\e)"), "\\");
}

// The tag lines of a section's ".TP" paragraphs.
std::vector<std::string> Tags(const std::string& page, const std::string& title) {
  const std::vector<std::string> lines = Section(page, title);
  std::vector<std::string> tags;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == ".TP") tags.push_back(lines[i + 1]);
  }
  return tags;
}

Names EntryNames(const std::string& page, const std::string& title) {
  const std::regex bold(R"(\\fB(.*?)\\f[RIP])");
  Names names;
  for (const std::string& tag : Tags(page, title)) {
    size_t start = 0;
    while (start <= tag.size()) {
      size_t end = tag.find(", ", start);
      if (end == std::string::npos) end = tag.size();
      const std::string part = tag.substr(start, end - start);
      std::smatch match;
      if (std::regex_search(part, match, bold)) names.insert(Unescaped(match[1]));
      start = end + 2;
    }
  }
  return names;
}

// Options in a usage text: the words that begin an indented line with "-"
// or "/", and those that follow them after a comma ("  -h, --help  ...").
Names UsageOptions(const std::string& usage) {
  const std::regex optionLine(R"(^\s+([-/][^\s,]*(, [-/][^\s,]*)*))");
  Names options;
  for (const std::string& line : Lines(usage)) {
    std::smatch match;
    if (!std::regex_search(line, match, optionLine)) continue;
    std::istringstream words(match[1].str());
    for (std::string word; words >> word;) {
      if (word.ends_with(",")) word.pop_back();
      options.insert(word);
    }
  }
  return options;
}

// Commands in jovkerm's help: each item (items are separated by commas or
// by runs of blanks) is named by its leading keywords, up to the first
// word that is a value or a placeholder (upper case, a "|" list, brackets).
Names HelpCommands(const std::string& help) {
  const std::regex keyword(R"([a-z][a-z-]*)");
  Names commands;
  for (const std::string& line : Lines(help)) {
    const std::string items = std::regex_replace(line, std::regex(R"(,\s*|\s{2,})"), "\n");
    for (const std::string& item : Lines(items)) {
      std::istringstream words(item);
      std::string name;
      for (std::string word; words >> word && std::regex_match(word, keyword);) {
        name += (name.empty() ? "" : " ") + word;
      }
      if (!name.empty()) commands.insert(name);
    }
  }
  return commands;
}

struct UsageCase {
  const char* page;
  const char* program;
  std::vector<std::string> args;
  int status;
  bool onStandardError;
  Names onlyInPage;  // documented, but by rule not in the usage text
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.page; }

class ManualPageOptions : public testing::TestWithParam<UsageCase> {};

TEST_P(ManualPageOptions, AreTheUsageTextsOptions) {
  const UsageCase& c = GetParam();
  const ProgramResult usage = RunProgram(test::BinPath(c.program), c.args, JOV_BIN_DIR);
  ASSERT_EQ(usage.exitStatus, c.status) << usage.standardError;
  const std::string& text = c.onStandardError ? usage.standardError : usage.standardOutput;
  const Names listed = UsageOptions(text);
  ASSERT_FALSE(listed.empty()) << text;

  Names documented = EntryNames(c.page, "OPTIONS");
  for (const std::string& option : c.onlyInPage) {
    EXPECT_EQ(documented.erase(option), 1u) << option << " is not documented in " << c.page;
  }
  EXPECT_EQ(documented, listed) << "usage:\n" << text;
}

// jov's usage text is the system's own, and leaves out /F; `jov ?` shows it
// (jov has no --help: -h is /H).
INSTANTIATE_TEST_SUITE_P(
    Programs, ManualPageOptions,
    testing::Values(UsageCase{"jov.1", "jov", {"?"}, 2, true, {"/F"}},
                    UsageCase{"jovkerm.1", "jovkerm", {"--help"}, 0, false, {}},
                    UsageCase{"vexsim.1", "vexsim", {"--help"}, 0, false, {}}));

TEST(ManualPages, JovkermCommandsAreTheOnesItsHelpLists) {
  const ProgramResult help = RunProgram(test::BinPath("jovkerm"), {"help"}, JOV_BIN_DIR);
  ASSERT_EQ(help.exitStatus, 0) << help.standardOutput;
  const Names listed = HelpCommands(help.standardOutput);
  ASSERT_TRUE(listed.contains("set port") && listed.contains("remote host")) << help.standardOutput;
  EXPECT_EQ(EntryNames("jovkerm.1", "COMMANDS"), listed) << help.standardOutput;
}

TEST(ManualPages, HaveTheirSectionsAndRenderWithoutWarnings) {
  const char* const kSections[] = {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                   "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"};
  for (const char* page : {"jov.1", "jovkerm.1", "vexsim.1"}) {
    for (const char* section : kSections) {
      EXPECT_FALSE(Section(page, section).empty()) << page << " has no " << section;
    }
    const ProgramResult rendered = RunProgram(JOV_GROFF, {"-man", "-ww", "-z", PagePath(page)}, JOV_BIN_DIR);
    EXPECT_EQ(rendered.exitStatus, 0) << page;
    EXPECT_EQ(rendered.standardError, "") << page;
  }
  // Jovix reads these, or runs jovkerm, which does. Their tags are font
  // macros: ".BR JOVCOM1 \", \" JOVCOM2".
  Names variables;
  for (const std::string& tag : Tags("jov.1", "ENVIRONMENT")) {
    std::istringstream words(std::regex_replace(tag, std::regex(R"([",])"), " "));
    for (std::string word; words >> word;) variables.insert(word);
  }
  for (const char* name : {"JOVDRIVES", "JOVINI", "JOVCOM1", "JOVCOM2", "JOVLPT1", "JOVLOCKDIR", "TMP"}) {
    EXPECT_TRUE(variables.contains(name)) << name << " is not described in jov.1";
  }
}

}  // namespace
}  // namespace jov
