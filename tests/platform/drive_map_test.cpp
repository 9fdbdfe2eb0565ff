/*
 * Checks how a text of letter=directory pairs becomes the drives of a FileSystem. The parser is
 * tried alone first, for its result and for the wording of each refusal; the later tests build a
 * FileSystem, from the environment or directly, and ask it which drives it has. Drives are numbers
 * counted from A as 1, so C is 3 and Z is 26. JOVDRIVES belongs to the whole process, so the test
 * that sets it removes it at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos_fs.h"
#include "platform/host_tree.h"

namespace jov::platform {
namespace {

TEST(DriveMap, ParsesDrivesAndTheirDirectories) {
  // The small d counts as D and gives key 4, the blank in the last directory is kept, and the
  // empty piece after the final semicolon is skipped.
  auto drives = FileSystem::ParseDriveMap("C=/;d=/mnt/usb;Z=/home/a b;");
  ASSERT_TRUE(drives.has_value());
  EXPECT_EQ(*drives, (std::map<int, std::string>{{3, "/"}, {4, "/mnt/usb"}, {26, "/home/a b"}}));
}

TEST(DriveMap, MalformedTextsAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "no drive is mapped"},
      {";;", "no drive is mapped"},
      {"C:/", "\"C:/\" is not of the form letter=directory"},
      {"CD=/", "\"CD=/\" is not of the form letter=directory"},
      {"1=/tmp", "\"1=/tmp\" does not begin with a drive letter"},
      {"C=", "\"C=\" does not name an absolute directory"},
      {"C=tmp", "\"C=tmp\" does not name an absolute directory"},
      {"C=/;c=/tmp", "drive C: is mapped twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FileSystem::ParseDriveMap(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
    EXPECT_FALSE(FileSystem::ParseDriveMap(c.text).has_value()) << c.text;
  }
}

TEST(DriveMap, TheEnvironmentChoosesTheMap) {
  setenv("JOVDRIVES", "D=/;E=/tmp", 1);
  // Starting with a text shows that success clears it.
  std::string problem = "stale";
  FileSystem fs = FileSystem::FromEnvironment(&problem);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(fs.DriveExists(3));
  EXPECT_TRUE(fs.DriveExists(5));
  // The count runs to the highest mapped letter, gaps included: E alone makes it 5.
  EXPECT_EQ(fs.LogicalDriveCount(), 5);

  // A malformed map is reported and the default C=/ is used instead.
  setenv("JOVDRIVES", "C=relative", 1);
  fs = FileSystem::FromEnvironment(&problem);
  EXPECT_EQ(problem, "JOVDRIVES not used: \"C=relative\" does not name an absolute directory");
  EXPECT_TRUE(fs.DriveExists(3));
  EXPECT_EQ(fs.LogicalDriveCount(), 3);
  unsetenv("JOVDRIVES");
}

// Jovix's own drive for a directory the map leaves out: reachable by its
// paths, but never current and not among the drives the user is shown.
TEST(DriveMap, AHiddenDriveServesPathsButIsNotShown) {
  testing::HostTree user, installation;
  installation.Write("JOVKERM", "program");
  FileSystem fs({{3, user.Root()}, {4, user.Root()}}, user.Root());
  const int hidden = fs.AddHiddenDrive(installation.Root());
  EXPECT_EQ(hidden, 26);
  EXPECT_TRUE(fs.HasHiddenDrives());
  EXPECT_EQ(fs.DosPathOfHost(installation.Path("JOVKERM")), "Z:\\JOVKERM");
  EXPECT_TRUE(fs.FileExists("Z:\\JOVKERM"));
  EXPECT_EQ(fs.LogicalDriveCount(), 4);
  fs.SelectDrive(hidden);
  EXPECT_EQ(fs.CurrentDrive(), 3);
  // Unlike the count above, the map text includes the hidden drive.
  EXPECT_EQ(fs.DriveMapText(), "C=" + user.Root() + ";D=" + user.Root() + ";Z=" + installation.Root());
  // A semicolon separates the pairs of a map text, so a directory containing one is refused; 0 is
  // no drive's number.
  EXPECT_EQ(fs.AddHiddenDrive("/a;b"), 0);
}

}  // namespace
}  // namespace jov::platform
