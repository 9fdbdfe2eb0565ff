/*
 * Writes short texts in WriteSafe mode into a host directory tree and checks both the returned
 * status and what the host holds afterwards. The refusal cases first put something under the name
 * to be written, then call WriteWorkingFile. A refusal passes only with AccessDenied, and where a
 * file with text is involved its bytes are read back to show that they survived.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_file.h"
#include "platform/host_tree.h"

namespace jov::platform {
namespace {

using testing::HostTree;

// The temporary directory as others could prepare it before a transfer.
class SafeFileTest : public ::testing::Test {
 protected:
  DosStatus WriteWorkingFile(const char* name, const char* text) {
    TextFileWriter writer;
    DosStatus s = writer.Open(fs, name, DosFile::Mode::WriteSafe);
    if (Failed(s)) return s;
    (void)writer.WriteLine(text);  // its failure comes from Close
    return writer.Close();
  }

  HostTree tree;
  FileSystem fs{{{3, tree.Root()}}, tree.Root()};
};

TEST_F(SafeFileTest, CreatesAPrivateFileOrReusesTheUsersOwn) {
  EXPECT_EQ(WriteWorkingFile("JOV1.SAX", "first run"), DosStatus::Ok);
  struct stat st {};
  ASSERT_EQ(stat(tree.Path("JOV1.SAX").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(WriteWorkingFile("JOV1.SAX", "again"), DosStatus::Ok);
  EXPECT_EQ(tree.Read("JOV1.SAX"), "again\r\n");  // truncated, not appended to
}

TEST_F(SafeFileTest, APlantedSymlinkIsNotFollowed) {
  tree.Write("victim", "precious");
  ASSERT_EQ(symlink(tree.Path("victim").c_str(), tree.Path("JOV1.LOG").c_str()), 0);
  EXPECT_EQ(WriteWorkingFile("JOV1.LOG", "log"), DosStatus::AccessDenied);
  EXPECT_EQ(tree.Read("victim"), "precious");

  // This link's target does not exist yet, so an open that followed the link would create it;
  // looking for not-yet afterwards shows that.
  ASSERT_EQ(symlink(tree.Path("not-yet").c_str(), tree.Path("JOV2.LOG").c_str()), 0);
  EXPECT_EQ(WriteWorkingFile("JOV2.LOG", "log"), DosStatus::AccessDenied);
  EXPECT_FALSE(tree.Exists("not-yet"));
}

TEST_F(SafeFileTest, FilesThatAreNotTheUsersOwnPlainFileAreRefused) {
  tree.Write("other", "x");
  // A hard link looks like a plain file of the user's own; its link count of 2 tells it apart.
  ASSERT_EQ(link(tree.Path("other").c_str(), tree.Path("LINKED.SAX").c_str()), 0);
  EXPECT_EQ(WriteWorkingFile("LINKED.SAX", "log"), DosStatus::AccessDenied);
  EXPECT_EQ(tree.Read("other"), "x");

  ASSERT_EQ(mkfifo(tree.Path("PIPE.LOG").c_str(), 0600), 0);
  EXPECT_EQ(WriteWorkingFile("PIPE.LOG", "log"), DosStatus::AccessDenied);  // and does not hang

  // Without root the test ends here and passes on the cases above.
  if (geteuid() != 0) return;  // only root can hand a file to someone else
  tree.Write("THEIRS.LOG", "theirs");
  ASSERT_EQ(chown(tree.Path("THEIRS.LOG").c_str(), 65534, 65534), 0);
  EXPECT_EQ(WriteWorkingFile("THEIRS.LOG", "log"), DosStatus::AccessDenied);
  EXPECT_EQ(tree.Read("THEIRS.LOG"), "theirs");
}

}  // namespace
}  // namespace jov::platform
