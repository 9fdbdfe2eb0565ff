#include <gtest/gtest.h>
#include <stdlib.h>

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

TEST_F(PrinterTest, ACommandReceivesTheText) {
  setenv("JOVLPT1", ("|cat > " + tree.Path("piped.txt")).c_str(), 1);
  EXPECT_EQ(Print({"line 1", "line 2"}), DosStatus::Ok);
  EXPECT_EQ(tree.Read("piped.txt"), "line 1\r\nline 2\r\n");
}

TEST_F(PrinterTest, ACommandThatFailsIsAPrinterNotReady) {
  setenv("JOVLPT1", "|exit 3", 1);
  EXPECT_EQ(Print({"x"}), DosStatus::NotReady);
  // One that reads nothing: the writes fail, and Jovix is not ended by SIGPIPE.
  setenv("JOVLPT1", "|true", 1);
  EXPECT_EQ(Print(std::vector<std::string>(20000, "a line for a printer that is gone")), DosStatus::NotReady);
}

}  // namespace
}  // namespace jov::platform
