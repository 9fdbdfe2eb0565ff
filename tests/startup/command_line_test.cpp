/*
 * Checks ParseCommandLine from lines of text, which Words splits into the vector that the parser
 * takes. Refused lines must give no value at all. Accepted ones are compared field by field with a
 * table, so a case also shows that the options it does not name stay off.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace jov {
namespace {

// The first word stands for the program name, so an empty line gives {"JOV"}. Reading with >>
// swallows runs of blanks and can never yield an empty word; the last test therefore builds its
// vector by hand.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words{"JOV"};
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(CommandLine, UsageErrors) {
  for (const char* line : {"?", "?X", "/X", "/S", "-s", "A.APP B.APP", "A.APP /H",
                           "/S A.APP /E", "/H /D A.APP B.APP", "/:", "/HX", "/E/D X.APP"}) {
    EXPECT_FALSE(ParseCommandLine(Words(line)).has_value()) << line;
  }
}

struct Expected {
  // A null file means that no application file was given, which differs from an empty one.
  const char* line;
  bool high, enhanced, direct;
  CommandMode mode;
  const char* argument;
  const char* file;  // nullptr: none
};

TEST(CommandLine, AcceptedForms) {
  // Letters in one word combine until a command option: in /ED X.APP, E turns enhanced transfer on
  // and D takes X.APP as its argument. In /SFILE.APP the rest of the word is the argument, so its
  // F does not turn direct characters on.
  const Expected cases[] = {
      {"", false, false, false, CommandMode::Interactive, "", nullptr},
      {"/he A.APP", true, true, false, CommandMode::Interactive, "", "A.APP"},
      {"-E /S A.APP", false, true, false, CommandMode::Send, "A.APP", nullptr},
      {"/SFILE.APP", false, false, false, CommandMode::Send, "FILE.APP", nullptr},
      {"/ED X.APP", false, true, false, CommandMode::SaveDirectory, "X.APP", nullptr},
      {"/b MEM.MEM", false, false, false, CommandMode::BackUp, "MEM.MEM", nullptr},
      {"-r MEM.MEM", false, false, false, CommandMode::Restore, "MEM.MEM", nullptr},
      {"/F /H", true, false, true, CommandMode::Interactive, "", nullptr},
      {"--", false, false, false, CommandMode::Interactive, "", nullptr},
      {"-- /H", false, false, false, CommandMode::Interactive, "", "/H"},
      // A lone / or - ends scanning and is the application-file word.
      {"/", false, false, false, CommandMode::Interactive, "", "/"},
      {"/H -", true, false, false, CommandMode::Interactive, "", "-"},
      // Scanning stops at the command option, so its argument may look like one.
      {"/S /H", false, false, false, CommandMode::Send, "/H", nullptr},
  };
  for (const Expected& c : cases) {
    auto parsed = ParseCommandLine(Words(c.line));
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->highResolution, c.high) << c.line;
    EXPECT_EQ(parsed->enhancedTransfer, c.enhanced) << c.line;
    EXPECT_EQ(parsed->directCharacters, c.direct) << c.line;
    EXPECT_EQ(parsed->mode, c.mode) << c.line;
    EXPECT_EQ(parsed->optionArgument, c.argument) << c.line;
    EXPECT_EQ(parsed->applicationFile.has_value(), c.file != nullptr) << c.line;
    if (c.file) {
      EXPECT_EQ(*parsed->applicationFile, c.file) << c.line;
    }
  }
}

TEST(CommandLine, EmptyWordIsTheFileWord) {
  auto parsed = ParseCommandLine({"JOV", ""});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->applicationFile, "");
}

}  // namespace
}  // namespace jov
