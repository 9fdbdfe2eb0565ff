/*
 * Checks that an open application file can be marked by one owner at a time. The fixture makes a
 * real file and a symbolic link to it, and Dos turns their host paths into the DOS paths that Mark
 * takes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "startup/open_file_mark.h"

namespace jov {
namespace {

namespace fs = std::filesystem;

class OpenFileMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("jovmark" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "A.APP") << "// Vexon Jovix Application\n";
    // A second name for the same file, to show that marks compare the file and not its path.
    fs::create_symlink(dir_ / "A.APP", dir_ / "B.APP");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  platform::FileSystem files{{{3, "/"}}, "/"};
  std::string Dos(const char* name) const { return *files.DosPathOfHost((dir_ / name).string()); }
};

TEST_F(OpenFileMarkTest, ASecondMarkOnTheSameFileIsRefusedUntilTheFirstGoes) {
  OpenFileMark first;
  OpenFileMark second;
  EXPECT_TRUE(first.Mark(files, Dos("A.APP")));
  EXPECT_FALSE(second.Mark(files, Dos("A.APP")));
  EXPECT_FALSE(second.Mark(files, Dos("B.APP")));  // the same file by another name
  first.Release();
  EXPECT_TRUE(second.Mark(files, Dos("A.APP")));
  // Marking another file gives up the first mark.
  EXPECT_TRUE(second.Mark(files, Dos("NEW.APP")));
  // Succeeds only because second gave up A.APP when it marked NEW.APP, without a call of Release.
  EXPECT_TRUE(first.Mark(files, Dos("A.APP")));
}

TEST_F(OpenFileMarkTest, TheMarkEndsWithItsOwner) {
  {
    OpenFileMark gone;
    EXPECT_TRUE(gone.Mark(files, Dos("A.APP")));
  }
  // Nothing released the mark by hand, so only the end of gone's scope can have freed the file.
  OpenFileMark next;
  EXPECT_TRUE(next.Mark(files, Dos("A.APP")));
}

}  // namespace
}  // namespace jov
