/*
 * Runs the real RunKermit against small shell scripts installed as the Kermit program, so process
 * start, argument passing and log redirection are exercised for real. The fixture's fake Kermit is
 * bypassed, because RunKermit is called directly and not through the context. Each test installs
 * its script first, then checks the returned code and what ended up in the log file.
 */
#include "transfer/run_kermit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "transfer_fixture.h"

namespace jov {
namespace {

class RunKermitTest : public testing::TransferFixture {
 protected:
  void InstallKermit(std::string_view script, std::filesystem::perms perms = std::filesystem::perms::owner_all) {
    testing::WriteHostFile(Host("JOV/jovkerm"), script);
    std::filesystem::permissions(Host("JOV/jovkerm"), perms);
  }
};

TEST_F(RunKermitTest, RunsTheProgramWithItsOutputInTheLog) {
  // The script echoes its argument count and arguments and exits with 3; RunKermit still returns
  // kOk, so the exit status does not decide the result.
  InstallKermit("#!/bin/sh\necho \"$# $1 $2 $3\"\necho xFeRs\nexit 3\n");
  testing::WriteHostFile(Host("TMP/PROG.LOG"), "an older, longer log that must not show through\n");
  EXPECT_EQ(RunKermit(context_, "C:\\TMP\\PROG.SAX", "C:\\TMP\\PROG.LOG"), kOk);
  EXPECT_EQ(testing::ReadHostFile(Host("TMP/PROG.LOG")), "3 -F C:\\TMP\\PROG.SAX QUIT\nxFeRs\n");
}

TEST_F(RunKermitTest, AMissingOrUnrunnableProgramIs712) {
  EXPECT_EQ(RunKermit(context_, "C:\\TMP\\PROG.SAX", "C:\\TMP\\PROG.LOG"), msg::kCannotRunKermit);
  // Without an execute bit the file cannot be started, even by root.
  InstallKermit("#!/bin/sh\necho hello\n", std::filesystem::perms::owner_read);
  EXPECT_EQ(RunKermit(context_, "C:\\TMP\\PROG.SAX", "C:\\TMP\\PROG.LOG"), msg::kCannotRunKermit);
}

TEST_F(RunKermitTest, AnArgumentListTooLongIs314) {
  InstallKermit("#!/bin/sh\necho xFeRs\n");
  // The program's arguments and environment together: one string longer
  // than the system takes.
  setenv("JOVXFER_TEST_PADDING", std::string(200000, 'x').c_str(), 1);
  ErrorCode rc = RunKermit(context_, "C:\\TMP\\PROG.SAX", "C:\\TMP\\PROG.LOG");
  // Removed before the check, as a string this long in the environment would stop later tests from
  // starting programs.
  unsetenv("JOVXFER_TEST_PADDING");
  EXPECT_EQ(rc, msg::kArgumentsTooLong);
}

TEST_F(RunKermitTest, APlantedLogLinkIsRefused) {
  InstallKermit("#!/bin/sh\necho overwritten\n");
  testing::WriteHostFile(Host("WORK/VICTIM.TXT"), "keep me");
  std::filesystem::create_symlink(Host("WORK/VICTIM.TXT"), Host("TMP/PROG.LOG"));
  // The log path is a link to another file, so opening it through the link would overwrite that
  // file's text.
  EXPECT_EQ(RunKermit(context_, "C:\\TMP\\PROG.SAX", "C:\\TMP\\PROG.LOG"), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot open file C:\\TMP\\PROG.LOG");
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/VICTIM.TXT")), "keep me");
}

}  // namespace
}  // namespace jov
