#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos_fs.h"

namespace jov::platform {
namespace {

TEST(DriveMap, ParsesDrivesAndTheirDirectories) {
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
  std::string problem = "stale";
  FileSystem fs = FileSystem::FromEnvironment(&problem);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(fs.DriveExists(3));
  EXPECT_TRUE(fs.DriveExists(5));
  EXPECT_EQ(fs.LogicalDriveCount(), 5);

  // A malformed map is reported and the default C=/ is used instead.
  setenv("JOVDRIVES", "C=relative", 1);
  fs = FileSystem::FromEnvironment(&problem);
  EXPECT_EQ(problem, "JOVDRIVES not used: \"C=relative\" does not name an absolute directory");
  EXPECT_TRUE(fs.DriveExists(3));
  EXPECT_EQ(fs.LogicalDriveCount(), 3);
  unsetenv("JOVDRIVES");
}

}  // namespace
}  // namespace jov::platform
