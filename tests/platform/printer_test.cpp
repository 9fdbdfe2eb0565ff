#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/argument_words.h"
#include "platform/dos_file.h"
#include "platform/host_tree.h"

namespace jov::platform {
namespace {

using testing::HostTree;

class PrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("JOVLPT1"); }
  // Prints the lines to LPT1; the first failure of the job.
  DosStatus Print(const std::vector<std::string>& lines, const char* device = "LPT1") {
    TextFileWriter printer;
    if (DosStatus s = printer.Open(fs, device); Failed(s)) return s;
    for (const std::string& line : lines) (void)printer.WriteLine(line);  // the first failure comes from Close
    return printer.Close();
  }

  HostTree tree;
  FileSystem fs{{{3, tree.Root()}}, tree.Root()};
};

TEST_F(PrinterTest, AFileCollectsThePrintedJobs) {
  setenv("JOVLPT1", tree.Path("printed.txt").c_str(), 1);
  EXPECT_EQ(Print({"GAME.APP", ""}), DosStatus::Ok);
  EXPECT_EQ(Print({"second job"}, "C:\\WORK\\prn.txt"), DosStatus::Ok);
  EXPECT_EQ(tree.Read("printed.txt"), "GAME.APP\r\n\r\nsecond job\r\n");
  EXPECT_FALSE(tree.Exists("LPT1"));

  DosFile file;
  EXPECT_EQ(file.Open(fs, "LPT1", DosFile::Mode::Read), DosStatus::AccessDenied);
  setenv("JOVLPT1", tree.Path("missing/printed.txt").c_str(), 1);
  EXPECT_EQ(Print({"x"}), DosStatus::NotReady);
}

TEST_F(PrinterTest, ACommandReceivesTheTextWithoutAShell) {
  // Each word is one argument: the blank inside the quotes, the `;` and the
  // `$()` reach tee as they are, and nothing else runs.
  const std::string target = tree.Path("piped; $(touch ran) x.txt");
  setenv("JOVLPT1", ("|tee -a \"" + target + "\"").c_str(), 1);
  EXPECT_EQ(Print({"line 1", "line 2"}), DosStatus::Ok);
  EXPECT_EQ(tree.Read("piped; $(touch ran) x.txt"), "line 1\r\nline 2\r\n");
  EXPECT_FALSE(tree.Exists("ran"));
}

TEST_F(PrinterTest, EveryPrinterThatCannotPrintIsNotReady) {
  const char* const cases[] = {
      "|false",                   // a command that fails
      "|no-such-printer-command",  // one that does not exist
      "|",                        // no command at all
      "|lp \"unclosed",           // a quote left open
      "",                         // set to nothing
  };
  for (const char* target : cases) {
    setenv("JOVLPT1", target, 1);
    EXPECT_EQ(Print({"x"}), DosStatus::NotReady) << target;
  }
  unsetenv("JOVLPT1");
  EXPECT_EQ(Print({"x"}), DosStatus::NotReady) << "no mapping";
  // One that reads nothing: the writes fail, and Jovix is not ended by SIGPIPE.
  setenv("JOVLPT1", "|true", 1);
  EXPECT_EQ(Print(std::vector<std::string>(20000, "a line for a printer that is gone")), DosStatus::NotReady);
}

TEST(ArgumentWords, BlankSeparatedWordsWithQuotesAndNothingElseSpecial) {
  using Words = std::vector<std::string>;
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      {"vi", {"vi"}},
      {"  vi  -n\t+3 ", {"vi", "-n", "+3"}},
      {"\"C:\\My Tools\\ed.exe\" -w", {"C:\\My Tools\\ed.exe", "-w"}},
      {"ed a\"b c\"d", {"ed", "ab cd"}},
      {"ed \"\" x", {"ed", "", "x"}},
      {"ed; rm -rf x", {"ed;", "rm", "-rf", "x"}},
      {"ed $(reboot) `id` *.APP | tee", {"ed", "$(reboot)", "`id`", "*.APP", "|", "tee"}},
      {"-rf", {"-rf"}},
      {"ed it\\'s", {"ed", "it\\'s"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    const std::optional<Words> words = SplitArgumentWords(c.text);
    ASSERT_TRUE(words.has_value()) << c.text;
    EXPECT_EQ(*words, c.words) << c.text;
  }
  EXPECT_FALSE(SplitArgumentWords("ed \"C:\\My Tools").has_value());
}

}  // namespace
}  // namespace jov::platform
