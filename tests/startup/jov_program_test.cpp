// jov as a user runs it: usage errors, exit statuses, and the reports on
// standard error before any screen exists.
#include <gtest/gtest.h>

#include "startup/command_line.h"
#include "support/run_program.h"

#include <unistd.h>

namespace jov {
namespace {

using test::BinPath;
using test::RunProgram;
using test::TempDir;

// Makes C: the test's own directory, so files written through TempDir appear to jov at the root of
// C:. A test that needs another value copies the map and changes one entry before the run.
std::map<std::string, std::string> DriveOver(const TempDir& dir) {
  // D: reaches the build, so the program's own directory has a DOS path.
  return {{"JOVDRIVES", "C=" + dir.Path() + ";D=/"}, {"JOVINI", ""}, {"TMP", ""}, {"TEMP", ""}};
}

TEST(JovProgram, UsageErrorsPrintUsageAndExit2) {
  TempDir dir;
  // Each list is one command line. Order counts: A.APP followed by /H is refused, and so is /E
  // after /S with its file.
  const std::vector<std::vector<std::string>> cases = {
      {"?"}, {"?X"}, {"/X"}, {"/S"}, {"A.APP", "B.APP"}, {"A.APP", "/H"}, {"/S", "A.APP", "/E"}};
  for (const auto& args : cases) {
    // The directory is empty, so none of the files named here exists. That the usage text still
    // comes alone shows that the arguments are judged before a file is opened.
    test::ProgramResult r = RunProgram(BinPath("jov"), args, dir.Path(), DriveOver(dir));
    EXPECT_EQ(r.exitStatus, 2) << args[0];
    // kUsageText already ends in a line break and jov adds one more, so the output ends with an
    // empty line.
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

// The name was typed without a drive, yet the report gives the full DOS path. The current
// directory is reachable through both C: and D: here, and C: is the drive expected.
TEST(JovProgram, MissingApplicationFileIsReported) {
  TempDir dir;
  test::ProgramResult r = RunProgram(BinPath("jov"), {"/D", "NOSUCH.APP"}, dir.Path(), DriveOver(dir));
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.standardError, " \nError 304:\nCannot open file C:\\NOSUCH.APP\n");
}

// The base name has 11 characters where a DOS name allows 8. The report repeats the name as typed,
// without the drive that the report of a missing file adds.
TEST(JovProgram, InvalidPathIsReported) {
  TempDir dir;
  test::ProgramResult r =
      RunProgram(BinPath("jov"), {"/D", "TOOLONGNAME.APP"}, dir.Path(), DriveOver(dir));
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.standardError, " \nError 303:\nInvalid file path TOOLONGNAME.APP\n");
}

// One variable whose comment the reader aligns at the CommentAlign column
// (counted from 1).
const char* const kAlignedApp = "/Var A\r\n1 @ one\r\n";

// Returns the first line part that starts with "1 ", up to its line end: for kAlignedApp with
// CommentAlign 4 that is "1  @ one". The text must contain "1 ", since substr throws
// std::out_of_range when find fails, as it would on an empty file.
std::string AlignedLine(const std::string& directoryFile) {
  size_t at = directoryFile.find("1 ");
  return directoryFile.substr(at, directoryFile.find("\r\n", at) - at);
}

TEST(JovProgram, SettingsFileChangesWhatIsWritten) {
  TempDir dir;
  dir.Write("work/A.APP", kAlignedApp);
  // With column 10 the line is the digit, eight spaces, and the @ in the tenth place. The later
  // value 4 leaves two spaces between them.
  dir.Write("ini/JOV.INI", "; mine\r\n[Editor]\r\nCommentAlign = 10\r\n");
  std::map<std::string, std::string> env = DriveOver(dir);

  // JOVINI is still empty here, so this run gives the alignment without a settings file, to be
  // compared with the later runs.
  ASSERT_EQ(RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir / "work", env).exitStatus, 0);
  std::string byDefault = AlignedLine(dir.Read("work/A.VAR"));

  // The directory was created as ini and is named here in capitals, so the lookup must also match
  // names across case.
  env["JOVINI"] = "C:\\INI";
  // Each run writes over the A.VAR of the run before, so the line has to be read before jov is
  // started again.
  ASSERT_EQ(RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir / "work", env).exitStatus, 0);
  EXPECT_EQ(AlignedLine(dir.Read("work/A.VAR")), "1        @ one");
  // If the default were column 10 too, the check above would pass without the settings file having
  // been read.
  EXPECT_NE(byDefault, "1        @ one");

  // A JOV.INI in the current directory wins over JOVINI.
  dir.Write("work/jov.ini", "[Editor]\r\nCommentAlign = 4\r\n");
  ASSERT_EQ(RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir / "work", env).exitStatus, 0);
  EXPECT_EQ(AlignedLine(dir.Read("work/A.VAR")), "1  @ one");
}

// Calculator characters of the control range in a note reach a UTF-8
// terminal as their glyphs: the arrows of \-> and \<- (codes 26 and 27),
// never the raw codes (27 is ESC, which starts an escape sequence).
TEST(JovProgram, ControlRangeCharactersOfANoteAreGlyphs) {
  TempDir dir;
  // The variable is linked, which makes /D skip it and write a note with its name. The note is how
  // the two arrows get to standard output.
  dir.Write("A.APP", "/Var A\\->B\\<-\r\n/Link F.TXT\r\n");
  std::map<std::string, std::string> env = DriveOver(dir);
  // Chooses a UTF-8 locale whatever the locale of the test run, as the expected glyphs are
  // compared in that encoding.
  env["LC_ALL"] = "C.UTF-8";
  test::ProgramResult r = RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir.Path(), env);
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardOutput, "Note: cannot save variable A\u2192B\u2190; variable is linked\n");
}

TEST(JovProgram, StartedThroughASymlinkUsesTheRealProgramDirectory) {
  // The utilities directory comes from the operating system, not from the
  // name jov was started by: a JOV.INI beside the symlink is not read.
  TempDir dir;
  dir.Write("work/A.APP", kAlignedApp);
  dir.Write("JOV.INI", "[Editor]\r\nCommentAlign = 10\r\n");
  // The link stands beside the JOV.INI in the root, while the current directory is work, which has
  // no settings file. The file could therefore be found only through the name jov was started by.
  ASSERT_EQ(symlink(BinPath("jov").c_str(), (dir / "jov").c_str()), 0);
  test::ProgramResult r = RunProgram(dir / "jov", {"/D", "A.APP"}, dir / "work", DriveOver(dir));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  // This proves something only as long as the default column is not 10, which
  // SettingsFileChangesWhatIsWritten checks.
  EXPECT_NE(AlignedLine(dir.Read("work/A.VAR")), "1        @ one");
}

TEST(JovProgram, MalformedDriveMapIsSaidAndTheDefaultUsed) {
  TempDir dir;
  dir.Write("A.APP", kAlignedApp);
  std::map<std::string, std::string> env = DriveOver(dir);
  // The value lacks the = between drive and directory. It replaces the whole map, so the run has
  // neither C: nor D: from DriveOver and must reach A.APP through the default.
  env["JOVDRIVES"] = "C:/nowhere";
  test::ProgramResult r = RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir.Path(), env);
  EXPECT_EQ(r.exitStatus, 0);
  // Only the variable's name is looked for, so the wording of the warning may change. The exit
  // status stays 0 because the save itself succeeds.
  EXPECT_NE(r.standardError.find("JOVDRIVES"), std::string::npos) << r.standardError;
  EXPECT_FALSE(dir.Read("A.VAR").empty());
}

TEST(JovProgram, SavesTheDirectoryFileAndNotesWhatItSkips) {
  TempDir dir;
  dir.Write("WORK/GAME.APP",
            "/Angle Radians\r\n/Var A\r\n1\r\n2\r\n/Var { D1 B }\r\n3\r\n"
            "/Var { HOME X }\r\n4\r\n/Var L\r\n/Link C:\\L.TXT\r\n");
  // The option is in lower case and the file name has neither capitals nor extension, yet GAME.APP
  // is read and GAME.VAR written beside it.
  test::ProgramResult r = RunProgram(BinPath("jov"), {"/d", "game"}, dir / "WORK", DriveOver(dir));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(r.standardError, "");
  // The notes do not follow the file: L comes last in GAME.APP but is reported first, before {
  // HOME X }.
  EXPECT_EQ(r.standardOutput,
            "Note: cannot save variable L; variable is linked\n"
            "Note: cannot save variable { HOME X }; variable path contains HOME or UPDIR\n");
  // The path { D1 B } becomes a nested DIR ... END block named D1 that holds B, indented two more
  // places. A(R) in the first line answers to /Angle Radians, and neither skipped variable
  // appears.
  EXPECT_EQ(dir.Read("WORK/GAME.VAR"),
            "%%VX: T(3)A(R)F(.);\r\nDIR\r\n\r\n  A\r\n1\r\n2\r\n\r\n  D1\r\n  DIR\r\n\r\n    B\r\n3\r\n"
            "\r\n  END\r\n\r\nEND\r\n");
}

TEST(JovProgram, ReaderErrorsNameCodeAndLine) {
  struct Case {
    const char* file;
    const char* report;
  };
  const Case cases[] = {
      {"/Var A\r\n1\r\n/Angle Degrees\r\n/Angle Grads\r\n", "Error 400:\nDuplicate Angle command on line 4"},
      {"/Var A\r\n/Var\r\n", "Error 408:\nInvalid application file data on line 2"},
      {"/Var A\r\n/Var A\r\n", "Error 411:\nDuplicate variable path on line 2"},
      {"/Var X\r\n/Link C:\\A.TXT\r\ntext\r\n", "Error 406:\nInvalid variable data on line 3; variable is linked"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so that no A.VAR from another case can be found by the last
    // check.
    TempDir dir;
    dir.Write("A.APP", c.file);
    test::ProgramResult r = RunProgram(BinPath("jov"), {"/D", "A.APP"}, dir.Path(), DriveOver(dir));
    EXPECT_EQ(r.exitStatus, 2) << c.report;
    EXPECT_EQ(r.standardError, std::string(" \n") + c.report + "\n");
    EXPECT_EQ(dir.Read("A.VAR"), "") << "no directory file after a failed read";
  }
}

}  // namespace
}  // namespace jov
