#include "platform/private_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host_tree.h"

namespace jov::platform {
namespace {

// Each call makes a new directory only this user may enter, passing over
// the names already there, in the root ("C:") as in a subdirectory.
TEST(PrivateDirectory, ANewNameEachTimeForThisUserAlone) {
  testing::HostTree tree;
  tree.MakeDir("TMP");
  FileSystem fs({{3, tree.Root()}}, tree.Root());
  std::string first, second, inRoot;
  ASSERT_EQ(MakePrivateDirectory(fs, "C:\\TMP", "JVX", first), DosStatus::Ok);
  ASSERT_EQ(MakePrivateDirectory(fs, "C:\\TMP", "JVX", second), DosStatus::Ok);
  ASSERT_EQ(MakePrivateDirectory(fs, "C:", "JVX", inRoot), DosStatus::Ok);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(0, 7), "C:\\TMP\\");
  EXPECT_TRUE(IsDos83Name(first.substr(7)));
  EXPECT_EQ(inRoot.substr(0, 3), "C:\\");
  for (const std::string& made : {first, second, inRoot}) {
    EXPECT_TRUE(fs.DirectoryExists(made)) << made;
    EXPECT_EQ(std::filesystem::status(*fs.HostPath(made)).permissions(), std::filesystem::perms::owner_all) << made;
  }
  std::string none;
  EXPECT_EQ(MakePrivateDirectory(fs, "C:\\NONE", "JVX", none), DosStatus::PathNotFound);
  EXPECT_EQ(fs.RemoveDirectory(first), DosStatus::Ok);
  EXPECT_FALSE(fs.DirectoryExists(first));
  tree.Write("TMP/" + second.substr(7) + "/KEPT", "kept");
  EXPECT_EQ(fs.RemoveDirectory(second), DosStatus::AccessDenied);
}

}  // namespace
}  // namespace jov::platform
