/*
 * Checks the text of the about box and printing through a temporary file. For printing, the
 * fixture maps a temporary directory as C: and reads a small application from it. JOVLPT1 then
 * names the printer, either a file or, after a bar, a command. Each print test also checks that
 * nothing is left in TEMP.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "config/settings.h"
#include "model/app_reader.h"
#include "startup/about_box.h"
#include "startup/print_job.h"

namespace jov {
namespace {

namespace fs = std::filesystem;

TEST(AboutText, ItemsOneALineInUnitsOf1024Bytes) {
  // Amounts are cut down to whole units: 640 * 1024 + 1023 bytes show as 640K, and 1023 bytes as
  // 0K.
  EXPECT_EQ(AboutText(640 * 1024 + 1023, 1023),
            "Jovix\nVersion 1.0\n\nConventional Memory Free: 640K bytes\n\nDisk Space Free:            0K bytes");
  // Today's amounts are wider than the fields: they are shown whole.
  EXPECT_EQ(AboutText(uint64_t{16} << 30, uint64_t{2} << 40),
            "Jovix\nVersion 1.0\n\nConventional Memory Free: 16777216K bytes\n\nDisk Space Free:   2147483648K bytes");
  // The first 17 characters are the name and version lines, 5 + 1 + 11, which are left out of this
  // comparison.
  EXPECT_EQ(AboutText(5 * 1024, 0).substr(17), "\n\nConventional Memory Free:   5K bytes\n\nDisk Space Free:            0K bytes");
}

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("jovprint." + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "TEMP");
    std::ofstream(root_ / "GAME.APP") << "// Vexon Jovix Application\n//\n/Var A\n1 2 +\n//\n/Var B\nDUP\nDROP\n";
    fs_ = std::make_unique<platform::FileSystem>(std::map<int, std::string>{{3, root_.string()}}, root_.string());
    ASSERT_EQ(ReadApplicationFile(Files(), "C:\\GAME.APP", app_), kOk) << messages_.Buffer().Text();
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise reach the tests that run
    // later.
    unsetenv("JOVLPT1");
    fs::remove_all(root_);
  }
  FileContext Files() { return FileContext{*fs_, settings_, messages_}; }
  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool TemporaryDirectoryIsEmpty() const { return fs::is_empty(root_ / "TEMP"); }

  fs::path root_;
  std::unique_ptr<platform::FileSystem> fs_;
  SettingsTable settings_;
  Messages messages_;
  std::unique_ptr<Application> app_;
};

TEST_F(PrintJobTest, TheApplicationOrOneVariableAfterAHeading) {
  setenv("JOVLPT1", (root_ / "printed.txt").c_str(), 1);
  ASSERT_EQ(PrintThroughTemporaryFile(Files(), "C:\\TEMP", {"C:\\GAME.APP", app_.get(), nullptr}), kOk);
  const std::string application = Read("printed.txt");
  // The heading is the 11 characters of the path and two line ends, so the last two of the 17 are
  // the first of the application's own text.
  EXPECT_EQ(application.substr(0, 17), "C:\\GAME.APP\r\n\r\n//");
  // GAME.APP was written with bare line feeds, while the printed text has CR LF.
  EXPECT_NE(application.find("/Var B\r\nDUP\r\nDROP\r\n"), std::string::npos) << application;
  EXPECT_TRUE(TemporaryDirectoryIsEmpty());

  // Removes the first printout, so the next check can only see what the second job wrote.
  fs::remove(root_ / "printed.txt");
  const Variable* b = app_->FindVariable("B");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(PrintThroughTemporaryFile(Files(), "C:\\TEMP", {"C:\\GAME.APP  B", app_.get(), b}), kOk);
  EXPECT_EQ(Read("printed.txt"), "C:\\GAME.APP  B\r\n\r\nDUP\r\nDROP\r\n");
  EXPECT_TRUE(TemporaryDirectoryIsEmpty());
}

TEST_F(PrintJobTest, APrinterThatCannotPrintIs313AndLeavesNoTemporaryFile) {
  // In turn: a command that fails, a command that does not exist, an empty target, and a file in a
  // directory that does not exist.
  const std::string cases[] = {"|false", "|no-such-printer-command", "", (root_ / "gone/printed.txt").string()};
  for (const std::string& target : cases) {
    setenv("JOVLPT1", target.c_str(), 1);
    EXPECT_EQ(PrintThroughTemporaryFile(Files(), "C:\\TEMP", {"C:\\GAME.APP", app_.get(), nullptr}), msg::kCannotPrint)
        << target;
    EXPECT_TRUE(TemporaryDirectoryIsEmpty()) << target;
  }
  // A variable that is not set at all must give the same error as an empty one.
  unsetenv("JOVLPT1");
  EXPECT_EQ(PrintThroughTemporaryFile(Files(), "C:\\TEMP", {"C:\\GAME.APP", app_.get(), nullptr}), msg::kCannotPrint);
  EXPECT_TRUE(TemporaryDirectoryIsEmpty());
}

}  // namespace
}  // namespace jov
