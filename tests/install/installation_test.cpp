// The installation as a user gets it: `cmake --install` into a fresh
// prefix, and the Debian package unpacked. Either way the programs are in
// bin/, the companion files in share/jovix, the manual pages in
// share/man/man1, and jov finds its companions from there: /S needs the
// utility files and the Kermit program, reached with a drive map that
// leaves the installation out.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/run_program.h"

namespace jov {
namespace {

namespace fsys = std::filesystem;
using test::ProgramResult;
using test::RunProgram;
using test::TempDir;

constexpr int kTimeoutSeconds = 120;

std::set<std::string> NamesIn(const fsys::path& directory, const std::string& extension) {
  std::set<std::string> names;
  for (const auto& entry : fsys::directory_iterator(directory)) {
    if (entry.path().extension() == extension) names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsExecutableFile(const fsys::path& path) {
  return fsys::is_regular_file(path) && access(path.c_str(), X_OK) == 0;
}

void ExpectLayout(const fsys::path& prefix) {
  const fsys::path source = JOV_SOURCE_DIR;
  const fsys::path data = prefix / "share" / "jovix";
  for (const char* program : {"jov", "jovkerm", "vexsim"}) {
    EXPECT_TRUE(IsExecutableFile(prefix / "bin" / program)) << program;
  }
  std::set<std::string> companions = {"JOV1.HLP", "JOV2.HLP"};
  companions.merge(NamesIn(source / "data" / "xfu", ".XFU"));
  companions.merge(NamesIn(source / "data" / "cmd", ".CMD"));
  for (const std::string& name : companions) EXPECT_TRUE(fsys::is_regular_file(data / name)) << name;
  std::set<std::string> examples = NamesIn(source / "examples", ".APP");
  examples.merge(NamesIn(source / "data" / "app", ".APP"));
  EXPECT_EQ(NamesIn(data / "examples", ".APP"), examples);
  // The Kermit program of the utilities directory is the one in bin/.
  EXPECT_TRUE(fsys::is_symlink(data / "jovkerm"));
  std::error_code error;
  EXPECT_TRUE(fsys::equivalent(data / "jovkerm", prefix / "bin" / "jovkerm", error)) << error.message();
  EXPECT_EQ(NamesIn(prefix / "share" / "man" / "man1", ".1"), NamesIn(source / "man", ".1"));
}

// jov /D and a send to the simulated calculator, run from the prefix in a
// directory of their own, which is the only drive. NIM.APP goes into
// { HOME GAMES NIM }: the send needs the utility files to get there.
void ExpectRunsFrom(const fsys::path& prefix) {
  TempDir work;
  fsys::copy_file(prefix / "share" / "jovix" / "examples" / "NIM.APP", work / "NIM.APP");
  const std::map<std::string, std::string> environment = {
      {"JOVDRIVES", "D=" + work.Path()}, {"TMP", work.Path()}, {"JOVINI", ""}};
  const std::string jov = (prefix / "bin" / "jov").string();
  const std::string vexsim = (prefix / "bin" / "vexsim").string();

  ProgramResult exported = RunProgram(jov, {"/D", "NIM.APP"}, work.Path(), environment, "", kTimeoutSeconds);
  EXPECT_EQ(exported.exitStatus, 0) << exported.standardError;
  EXPECT_NE(work.Read("NIM.VAR"), "");

  ProgramResult sent = RunProgram(vexsim, {"--memory", work / "NIM.MEM", "--", jov, "/S", "NIM.APP"},
                                  work.Path(), environment, "", kTimeoutSeconds);
  EXPECT_EQ(sent.exitStatus, 0) << sent.standardOutput << sent.standardError;
  ProgramResult memory = RunProgram(vexsim, {"--dump", work / "NIM.MEM"}, work.Path(), {}, "", kTimeoutSeconds);
  EXPECT_EQ(memory.exitStatus, 0) << memory.standardError;
  // HOME's variables are indented by two blanks, each directory's by two more.
  for (const char* line : {"\n  GAMES\r\n", "\n      NIM\r\n", "\n          TAKE\r\n", "\n          HEAP 21\r\n"}) {
    EXPECT_NE(memory.standardOutput.find(line), std::string::npos) << line << " is not in\n" << memory.standardOutput;
  }
}

TEST(Installation, CmakeInstallPutsEverythingWhereItIsFoundAndRuns) {
  TempDir prefix;
  ProgramResult installed =
      RunProgram(JOV_CMAKE, {"--install", JOV_BUILD_DIR, "--prefix", prefix.Path()}, prefix.Path(), {}, "",
                 kTimeoutSeconds);
  ASSERT_EQ(installed.exitStatus, 0) << installed.standardOutput << installed.standardError;
  ExpectLayout(prefix.Path());
  ExpectRunsFrom(prefix.Path());
}

TEST(Installation, TheDebianPackageHasTheSameLayoutAndRuns) {
#ifdef JOV_SANITIZED_BUILD
  GTEST_SKIP() << "the package of the plain build is the one checked";
#endif
  TempDir packages;
  ProgramResult packed = RunProgram(
      JOV_CPACK, {"-G", "DEB", "--config", std::string(JOV_BUILD_DIR) + "/CPackConfig.cmake", "-B", packages.Path()},
      packages.Path(), {}, "", kTimeoutSeconds);
  ASSERT_EQ(packed.exitStatus, 0) << packed.standardOutput << packed.standardError;
  const std::set<std::string> debs = NamesIn(packages.Path(), ".deb");
  ASSERT_EQ(debs.size(), 1u) << packed.standardOutput;
  const std::string deb = packages / *debs.begin();

  ProgramResult fields = RunProgram(JOV_DPKG_DEB, {"--field", deb, "Package", "Maintainer", "Depends", "Description"},
                                    packages.Path(), {}, "", kTimeoutSeconds);
  ASSERT_EQ(fields.exitStatus, 0) << fields.standardError;
  EXPECT_NE(fields.standardOutput.find("Package: jovix\n"), std::string::npos) << fields.standardOutput;
  EXPECT_NE(fields.standardOutput.find("Maintainer: "), std::string::npos) << fields.standardOutput;
  // Computed from the programs' own libraries.
  EXPECT_NE(fields.standardOutput.find("libc6"), std::string::npos) << fields.standardOutput;
  EXPECT_NE(fields.standardOutput.find("Description: "), std::string::npos) << fields.standardOutput;

  TempDir root;
  ProgramResult unpacked = RunProgram(JOV_DPKG_DEB, {"--extract", deb, root.Path()}, root.Path(), {}, "",
                                      kTimeoutSeconds);
  ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.standardError;
  ExpectLayout(root / "usr");
  ExpectRunsFrom(root / "usr");
}

}  // namespace
}  // namespace jov
