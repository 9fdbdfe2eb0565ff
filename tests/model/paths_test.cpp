/*
 * Checks how typed text is resolved into a full DOS path and a class such as existing file, new
 * file or directory to go to, how directories are saved and restored on a stack, and how paths are
 * joined and renamed. The fixture maps two drives onto one host tree and gives each its own
 * current directory, because resolving depends on both and must leave both as they were. PathState
 * also keeps a pattern between calls: it supplies a missing extension, and a typed wildcard
 * replaces it, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/paths.h"
#include "platform/host_tree.h"

namespace jov {
namespace {

using platform::DosStatus;

// Drive C: with WORK\SUB, drive D: with its own DATA directory.
class PathsTest : public ::testing::Test {
 protected:
  PathsTest() {
    tree.MakeDir("WORK/SUB");
    tree.MakeDir("ddrive/DATA");
    tree.Write("WORK/myapp.app", "");
    tree.Write("WORK/readme", "");
    tree.Write("ddrive/DATA/x.app", "");
    paths.FindDrives();
    EXPECT_EQ(fs.ChangeDirectory("C:\\WORK"), DosStatus::Ok);
    EXPECT_EQ(fs.ChangeDirectory("D:\\DATA"), DosStatus::Ok);
  }

  std::string Current(int drive) {
    std::string dir;
    EXPECT_EQ(fs.GetCurrentDirectory(drive, dir), DosStatus::Ok);
    return dir;
  }

  // Each of these three members is built from the one before it, so their order must stay as it
  // is.
  platform::testing::HostTree tree;
  platform::FileSystem fs{{{3, tree.Root()}, {4, tree.Path("ddrive")}}, tree.Root()};
  PathState paths{fs};
};

TEST_F(PathsTest, FindsTheMappedDrives) {
  // Drives are numbered from A: as 1, and each sets the bit of its number: C: is bit 3 and D: bit
  // 4.
  EXPECT_EQ(paths.AvailableDrives(), (1u << 3) | (1u << 4));
  EXPECT_EQ(fs.CurrentDrive(), 3);
}

struct ResolveCase {
  const char* pattern;
  const char* text;
  PathClass expected;
  const char* fullPath;  // nullptr: not checked
};

TEST_F(PathsTest, ResolvesAndLeavesTheDirectoriesAsTheyWere) {
  // A name without an extension takes the pattern's: "myapp" with *.APP finds MYAPP.APP. With
  // *.?AP the extension holds a wildcard and is not used, so the same text names a new file,
  // "MYAPP.". Names must fit eight characters and three for the extension, so "abcdefghi.app" and
  // "abcdefgh.appx" are invalid. "d:x.app" has no leading backslash and starts from D:'s current
  // directory, DATA.
  const ResolveCase cases[] = {
      {"*.APP", "", kPathEmpty, nullptr},
      {"*.APP", " \t ", kPathEmpty, nullptr},
      {"*.APP", "q:", kPathInvalid, nullptr},
      {"*.APP", "q:\\x.app", kPathInvalid, nullptr},
      {"*.APP", "myapp", kPathExistingFile, "C:\\WORK\\MYAPP.APP"},
      {"*.APP", "other", kPathNewFile, "C:\\WORK\\OTHER.APP"},
      {"*.APP", "  other.txt\x01", kPathNewFile, "C:\\WORK\\OTHER.TXT"},
      {"*.*", "readme", kPathExistingFile, "C:\\WORK\\README."},
      {"*.?AP", "myapp", kPathNewFile, "C:\\WORK\\MYAPP."},
      {"*.APP", "sub", kPathNavigate, "C:\\WORK\\SUB"},
      {"*.APP", "sub/", kPathNavigate, "C:\\WORK\\SUB"},
      {"*.APP", "..", kPathNavigate, "C:\\"},
      {"*.APP", "\\..", kPathInvalid, nullptr},
      {"*.APP", "c:\\", kPathNavigate, "C:\\"},
      {"*.APP", "C:", kPathNavigate, "C:\\WORK"},
      {"*.APP", "\\work\\sub\\..\\myapp.app", kPathExistingFile, "C:\\WORK\\MYAPP.APP"},
      {"*.APP", "\\nodir\\x.app", kPathInvalid, nullptr},
      {"*.APP", "abcdefghi.app", kPathInvalid, nullptr},
      {"*.APP", "abcdefgh.appx", kPathInvalid, nullptr},
      {"*.APP", "a.b.c", kPathInvalid, nullptr},
      {"*.APP", ".app", kPathInvalid, nullptr},
      {"*.APP", "d:x.app", kPathExistingFile, "D:\\DATA\\X.APP"},
      {"*.APP", "d:\\data\\x", kPathExistingFile, "D:\\DATA\\X.APP"},
      {"*.APP", "D:\\", kPathNavigate, "D:\\"},
  };
  for (const ResolveCase& c : cases) {
    paths.SetPattern(c.pattern);
    EXPECT_EQ(paths.ResolvePath(c.text), c.expected) << c.text;
    if (c.fullPath) {
      EXPECT_EQ(paths.FullPath(), c.fullPath) << c.text;
    }
    // Checked after invalid input and after paths on D: as well, since a return on any path
    // through the resolver could leave a drive or directory switched.
    EXPECT_EQ(fs.CurrentDrive(), 3) << c.text;
    EXPECT_EQ(Current(3), "C:\\WORK") << c.text;
    EXPECT_EQ(Current(4), "D:\\DATA") << c.text;
  }
}

TEST_F(PathsTest, AWildcardNameBecomesThePattern) {
  paths.SetPattern("*.APP");
  EXPECT_EQ(paths.ResolvePath("*.txt"), kPathNavigate);
  EXPECT_EQ(paths.Pattern(), "*.TXT");
  EXPECT_EQ(paths.FullPath(), "C:\\WORK");
  // The directory part goes into the full path and only the last part becomes the pattern.
  EXPECT_EQ(paths.ResolvePath("sub\\a?.*"), kPathNavigate);
  EXPECT_EQ(paths.Pattern(), "A?.*");
  EXPECT_EQ(paths.FullPath(), "C:\\WORK\\SUB");
  // The pattern's extension now has a wildcard: a bare name gets none.
  EXPECT_EQ(paths.ResolvePath("new"), kPathNewFile);
  EXPECT_EQ(paths.FullPath(), "C:\\WORK\\NEW.");
}

TEST_F(PathsTest, DotDotInTheRootIsInvalid) {
  ASSERT_EQ(paths.ChangeDirectory("C:\\"), kOk);
  EXPECT_EQ(paths.ResolvePath(".."), kPathInvalid);
  EXPECT_EQ(Current(3), "C:\\");
}

TEST_F(PathsTest, TheDirectoryStackPutsDriveAndDirectoryBack) {
  ASSERT_EQ(paths.SaveDirectory(), kOk);
  fs.SelectDrive(4);
  ASSERT_EQ(paths.ChangeDirectory("\\"), kOk);
  // A failed change must leave the saved entry alone, as the restore below still needs it.
  EXPECT_EQ(paths.ChangeDirectory("C:\\NOWHERE"), msg::kCannotChangeDirectory);
  EXPECT_EQ(paths.RestoreDirectory(), kOk);
  EXPECT_EQ(fs.CurrentDrive(), 3);
  EXPECT_EQ(Current(3), "C:\\WORK");
  EXPECT_EQ(paths.SavedDirectories(), 0u);
  EXPECT_EQ(paths.RestoreDirectory(), kOk);  // nothing saved: nothing happens
  EXPECT_EQ(Current(3), "C:\\WORK");
}

TEST_F(PathsTest, ASavedDirectoryThatIsGoneIsReportedAndStillPopped) {
  ASSERT_EQ(paths.ChangeDirectory("C:\\WORK\\SUB"), kOk);
  ASSERT_EQ(paths.SaveDirectory(), kOk);
  ASSERT_EQ(paths.ChangeDirectory("C:\\"), kOk);
  fs.SelectDrive(4);
  std::filesystem::remove(tree.Path("WORK/SUB"));
  // The drive is switched back even though its directory is gone, so C: stays in the root, where
  // it was moved before the removal. The entry is dropped all the same; kept, it would fail again
  // at the next restore.
  EXPECT_EQ(paths.RestoreDirectory(), msg::kCannotChangeDirectory);
  EXPECT_EQ(fs.CurrentDrive(), 3);
  EXPECT_EQ(Current(3), "C:\\");
  EXPECT_EQ(paths.SavedDirectories(), 0u);
}

TEST_F(PathsTest, ASixthSaveDropsTheOldest) {
  // Neighbouring entries differ, so a restore that did nothing would show up in the loop below.
  const char* dirs[] = {"C:\\", "C:\\WORK", "C:\\WORK\\SUB", "C:\\WORK", "C:\\", "C:\\WORK\\SUB"};
  for (const char* dir : dirs) {
    ASSERT_EQ(paths.ChangeDirectory(dir), kOk);
    ASSERT_EQ(paths.SaveDirectory(), kOk);
  }
  EXPECT_EQ(paths.SavedDirectories(), kDirectoryStackDepth);
  // Of the six saves, entry 0 was pushed out by the last. This drops entry 5 without going there,
  // which leaves 4 down to 1 to be restored, newest first.
  paths.ForgetDirectory();
  for (int i = 4; i >= 1; --i) {
    EXPECT_EQ(paths.RestoreDirectory(), kOk);
    EXPECT_EQ(Current(3), dirs[i]);
  }
  EXPECT_EQ(paths.SavedDirectories(), 0u);
}

TEST(PathHelpers, JoinAndReplace) {
  EXPECT_EQ(JoinPath("C:\\WORK", "A.APP"), "C:\\WORK\\A.APP");
  // A root already ends in a backslash and must not get a second one.
  EXPECT_EQ(JoinPath("C:\\", "A.APP"), "C:\\A.APP");
  EXPECT_EQ(ReplaceNameAndExtension("C:\\WORK\\GAME.APP", "JOV1.TXT", ".LOG"), "C:\\WORK\\JOV1.LOG");
  // The directory comes from the first path and the name from the second, whose own drive,
  // directory and extension are dropped. An empty extension, as in the next case, leaves no dot
  // either.
  EXPECT_EQ(ReplaceNameAndExtension("C:\\WORK\\GAME.APP", "D:\\X\\B", ".SAX"), "C:\\WORK\\B.SAX");
  EXPECT_EQ(ReplaceNameAndExtension("GAME.APP", "B.C", ""), "B");
}

}  // namespace
}  // namespace jov
