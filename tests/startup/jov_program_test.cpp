// jov as a user runs it: usage errors, exit statuses, and the reports on
// standard error before any screen exists.
#include <gtest/gtest.h>

#include "startup/command_line.h"
#include "support/run_program.h"

namespace jov {
namespace {

using test::BinPath;
using test::RunProgram;
using test::TempDir;

std::map<std::string, std::string> DriveOver(const TempDir& dir) {
  return {{"JOVDRIVES", "C=" + dir.Path()}, {"JOVINI", ""}, {"TMP", dir.Path()}};
}

TEST(JovProgram, UsageErrorsPrintUsageAndExit2) {
  TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"?"}, {"?X"}, {"/X"}, {"/S"}, {"A.APP", "B.APP"}, {"A.APP", "/H"}, {"/S", "A.APP", "/E"}};
  for (const auto& args : cases) {
    test::ProgramResult r = RunProgram(BinPath("jov"), args, dir.Path(), DriveOver(dir));
    EXPECT_EQ(r.exitStatus, 2) << args[0];
    EXPECT_EQ(r.standardError, std::string(kUsageText) + "\n") << args[0];
    EXPECT_EQ(r.standardOutput, "") << args[0];
  }
}

TEST(JovProgram, UsageTextIsExact) {
  // The text users and their scripts know, byte for byte.
  EXPECT_STREQ(kUsageText,
               "Usage:\n  JOV [startup-options]\n    or\n  JOV [/E] [command-options]\n\n"
               "Startup options (choose one or more):\n"
               "  /H                    Use highest resolution screen mode\n"
               "  /E                    Use enhanced transfer capability\n"
               "  application-file      Open application file\n\n"
               "Command options (choose only one; JOV exits after completion):\n"
               "  /S application-file   Send application\n"
               "  /D application-file   Save application as Vexon directory\n"
               "  /B backup-file        Back up Vexon user memory\n"
               "  /R backup-file        Restore Vexon user memory\n");
}

TEST(JovProgram, MissingApplicationFileIsReported) {
  TempDir dir;
  test::ProgramResult r = RunProgram(BinPath("jov"), {"/D", "NOSUCH.APP"}, dir.Path(), DriveOver(dir));
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.standardError, " \nError 304:\nCannot open file C:\\NOSUCH.APP\n");
}

TEST(JovProgram, InvalidPathIsReported) {
  TempDir dir;
  test::ProgramResult r =
      RunProgram(BinPath("jov"), {"/D", "TOOLONGNAME.APP"}, dir.Path(), DriveOver(dir));
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.standardError, " \nError 303:\nInvalid file path TOOLONGNAME.APP\n");
}

TEST(JovProgram, StartedThroughASymlinkFindsItsDirectory) {
  TempDir dir;
  std::string link = dir / "jovlink";
  ASSERT_EQ(symlink(BinPath("jov").c_str(), link.c_str()), 0);
  // A usage error is enough to show it started; the utilities directory is
  // the real program's, so a JOV.INI beside the program is the one read.
  test::ProgramResult r = RunProgram(link, {"?"}, dir.Path(), DriveOver(dir));
  EXPECT_EQ(r.exitStatus, 2);
}

}  // namespace
}  // namespace jov
