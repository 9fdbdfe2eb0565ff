#include "startup/directories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace jov {
namespace {

namespace fsys = std::filesystem;

std::map<std::string, std::string> environment;

std::optional<std::string> FakeEnvironment(std::string_view name) {
  auto it = environment.find(std::string(name));
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

class DirectoriesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fsys::temp_directory_path() / ("jov-dirs-" + std::to_string(::getpid()));
    fsys::create_directories(root_ / "work");
    fsys::create_directories(root_ / "bin");
    fsys::create_directories(root_ / "ini");
    environment.clear();
  }
  void TearDown() override { fsys::remove_all(root_); }

  platform::FileSystem MakeFs() {
    return platform::FileSystem({{3, root_.string()}}, (root_ / "work").string());
  }

  std::optional<StartupDirectories> Run(DirectoryFailure& failure) {
    platform::FileSystem fs = MakeFs();
    return WorkOutDirectories(fs, {&FakeEnvironment, (root_ / "bin" / "jov").string()}, failure);
  }

  fsys::path root_;
};

TEST_F(DirectoriesTest, DefaultsAreUtilitiesAndCurrent) {
  DirectoryFailure failure;
  auto dirs = Run(failure);
  ASSERT_TRUE(dirs.has_value());
  EXPECT_EQ(dirs->current, "C:\\WORK");
  EXPECT_EQ(dirs->utilities, "C:\\BIN");
  EXPECT_EQ(dirs->settings, "C:\\BIN");
  EXPECT_EQ(dirs->temporary, "C:\\WORK");
}

TEST_F(DirectoriesTest, EnvironmentChoosesAndLimitsApply) {
  struct Case {
    std::map<std::string, std::string> env;
    bool iniInCurrent;
    const char* settings;
    const char* temporary;
  };
  const std::string tooLong(131, 'X');
  const std::string ini = (root_ / "ini").string();
  const Case cases[] = {
      {{{"JOVINI", "C:\\INI"}, {"TMP", "C:\\TMP"}}, false, "C:\\INI", "C:\\TMP"},
      // A JOV.INI in the current directory wins over JOVINI.
      {{{"JOVINI", "C:\\INI"}}, true, "C:\\WORK", "C:\\WORK"},
      // Longer than 130 characters: not taken.
      {{{"JOVINI", tooLong}, {"TMP", tooLong}, {"TEMP", "C:\\T"}}, false, "C:\\BIN", "C:\\WORK"},
      {{{"TEMP", "C:\\T"}}, false, "C:\\BIN", "C:\\T"},
      // Host paths become DOS paths; one trailing backslash goes.
      {{{"JOVINI", ini}, {"TMP", "C:\\TMP\\"}}, false, "C:\\INI", "C:\\TMP"},
      // A host path that no drive covers cannot be used.
      {{{"JOVINI", "/nowhere/at/all"}}, false, "C:\\BIN", "C:\\WORK"},
  };
  for (const Case& c : cases) {
    environment = c.env;
    if (c.iniInCurrent) std::ofstream(root_ / "work" / "jov.ini") << "";
    DirectoryFailure failure;
    auto dirs = Run(failure);
    ASSERT_TRUE(dirs.has_value());
    EXPECT_EQ(dirs->settings, c.settings);
    EXPECT_EQ(dirs->temporary, c.temporary);
    fsys::remove(root_ / "work" / "jov.ini");
  }
}

// Installed as PREFIX/bin/jov, the companion files are in PREFIX/share/jovix;
// a drive map that leaves the installation out still reaches them.
TEST_F(DirectoriesTest, AnInstalledProgramUsesItsDataDirectory) {
  fsys::create_directories(root_ / "share" / "jovix");
  std::ofstream(root_ / "share" / "jovix" / "JOV1.HLP") << "";
  const std::string program = (root_ / "bin" / "jov").string();
  EXPECT_EQ(CompanionHostDirectory(program), (root_ / "bin" / ".." / "share" / "jovix").string());

  DirectoryFailure failure;
  auto dirs = Run(failure);
  ASSERT_TRUE(dirs.has_value());
  EXPECT_EQ(dirs->utilities, "C:\\SHARE\\JOVIX");
  EXPECT_EQ(dirs->settings, "C:\\SHARE\\JOVIX");

  platform::FileSystem onlyWork({{4, (root_ / "work").string()}}, (root_ / "work").string());
  ReachProgramDirectory(onlyWork, program);
  dirs = WorkOutDirectories(onlyWork, {&FakeEnvironment, program}, failure);
  ASSERT_TRUE(dirs.has_value());
  EXPECT_TRUE(onlyWork.FileExists(dirs->utilities + "\\JOV1.HLP")) << dirs->utilities;
}

bool NothingWritable(const std::string&) { return false; }

// Installed system-wide, the companion directory cannot be written, so the
// settings go to the user's own directory (made on the way) unless JOVINI
// or a JOV.INI in the current directory says otherwise.
TEST_F(DirectoriesTest, UnwritableCompanionsSendSettingsToTheUsersDirectory) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* settings;
    const char* made;  // host directory made under root_, or nullptr
  };
  const std::string home = (root_ / "home").string();
  const std::string xdg = (root_ / "cfg").string();
  const Case cases[] = {
      {{{"HOME", home}}, "C:\\HOME\\CONFIG~1\\JOVIX", "home/.config/jovix"},
      {{{"HOME", home}, {"XDG_CONFIG_HOME", xdg}}, "C:\\CFG\\JOVIX", "cfg/jovix"},
      {{{"HOME", home}, {"JOVINI", "C:\\INI"}}, "C:\\INI", nullptr},
      // Relative or missing: no user directory; the companions stay the place.
      {{{"HOME", "home"}, {"XDG_CONFIG_HOME", "cfg"}}, "C:\\BIN", nullptr},
      {{}, "C:\\BIN", nullptr},
  };
  for (const Case& c : cases) {
    environment = c.env;
    fsys::remove_all(root_ / "home");
    fsys::remove_all(root_ / "cfg");
    platform::FileSystem fs = MakeFs();
    DirectoryFailure failure;
    auto dirs = WorkOutDirectories(fs, {&FakeEnvironment, (root_ / "bin" / "jov").string(), &NothingWritable},
                                   failure);
    ASSERT_TRUE(dirs.has_value());
    EXPECT_EQ(dirs->settings, c.settings);
    if (c.made) {
      EXPECT_TRUE(fsys::is_directory(root_ / c.made)) << c.made;
    }
  }

  // Outside every drive, the user's directory is reached through a hidden one.
  environment = {{"HOME", home}};
  platform::FileSystem onlyWork({{4, (root_ / "work").string()}}, (root_ / "work").string());
  DirectoryFailure failure;
  auto dirs = WorkOutDirectories(onlyWork, {&FakeEnvironment, (root_ / "work" / "jov").string(), &NothingWritable},
                                 failure);
  ASSERT_TRUE(dirs.has_value());
  std::ofstream(root_ / "home" / ".config" / "jovix" / "JOV.INI") << "";
  EXPECT_TRUE(onlyWork.FileExists(dirs->settings + "\\JOV.INI")) << dirs->settings;
}

TEST_F(DirectoriesTest, ProgramOutsideEveryDriveCannotBeParsed) {
  platform::FileSystem fs = MakeFs();
  DirectoryFailure failure;
  auto dirs = WorkOutDirectories(fs, {&FakeEnvironment, "jov"}, failure);
  EXPECT_FALSE(dirs.has_value());
  EXPECT_EQ(failure, DirectoryFailure::UtilitiesPath);
}

}  // namespace
}  // namespace jov
