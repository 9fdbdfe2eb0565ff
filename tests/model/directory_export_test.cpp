/*
 * Checks that an application is written as a directory file with nested DIR and END blocks, that
 * variables which cannot be saved are noted, and that the command option finds its input, names
 * its output and reports failures. Export() sends application text through the fixture's reader,
 * writes the result to drive C:, which lies over a temporary host directory, and hands back the
 * bytes written. Notes gather in a member on the way; each test gets a new fixture object, so none
 * carry over.
 */
#include <gtest/gtest.h>

#include "model/directory_export.h"
#include "model/paths.h"
#include "model_fixture.h"

namespace jov::testing {
namespace {

class DirectoryExportTest : public ::testing::Test, public ModelFixture {
 protected:
  DirectoryExportTest() { paths.FindDrives(); }

  // Exports what the application file text holds; the notes are collected.
  std::string Export(const std::string& file) {
    std::unique_ptr<Application> app;
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this function
    // returns a string; hence the separate check for null.
    EXPECT_EQ(Read(file, app), kOk) << Msgs().Buffer().Text();
    if (!app) return {};
    EXPECT_EQ(WriteDirectoryFile(Context(), *app, "C:\\OUT.VAR", [this](std::string_view n) { notes.emplace_back(n); }),
              kOk);
    return Tree().Read("OUT.VAR");
  }

  // The file system belongs to a base class, so it is built before this member, which needs it.
  PathState paths{Fs()};
  std::vector<std::string> notes;
};

TEST_F(DirectoryExportTest, WritesTheDocumentedDirectory) {
  // Each level indents names, DIR and END by two more blanks, but the lines of a variable's text
  // start at the margin.
  EXPECT_EQ(Export("/Var A\n1\n2\n/Var {D1 B}\n3\n"),
            "%%VX: T(3)A(D)F(.);\r\nDIR\r\n"
            "\r\n  A\r\n1\r\n2\r\n"
            "\r\n  D1\r\n  DIR\r\n"
            "\r\n    B\r\n3\r\n"
            "\r\n  END\r\n"
            "\r\nEND\r\n");
  EXPECT_TRUE(notes.empty());
}

TEST_F(DirectoryExportTest, ClosesOnlyTheDirectoriesItLeaves) {
  std::string out = Export(
      "/Angle Grads\n/FractionMark ,\n/Var {A B C X}\nx\n/Var {A B Y}\ny\n/Var {A Z}\nz\n/Var {Q R}\nr\n/Var {A1 S}\ns\n");
  // The header shows G and the comma from the two mode lines of the input, where an application
  // without them gets D and a point. From {A B C X} to {A B Y} only C is closed, and {A Z} then
  // closes B. A1 closes A, because directory names are compared whole and not by their first
  // letters. Q was read before A1 but comes after it, in list order.
  EXPECT_EQ(out,
            "%%VX: T(3)A(G)F(,);\r\nDIR\r\n"
            "\r\n  A\r\n  DIR\r\n\r\n    B\r\n    DIR\r\n\r\n      C\r\n      DIR\r\n\r\n        X\r\nx\r\n"
            "\r\n      END\r\n\r\n      Y\r\ny\r\n"
            "\r\n    END\r\n\r\n    Z\r\nz\r\n"
            "\r\n  END\r\n\r\n  A1\r\n  DIR\r\n\r\n    S\r\ns\r\n"
            "\r\n  END\r\n\r\n  Q\r\n  DIR\r\n\r\n    R\r\nr\r\n"
            "\r\n  END\r\n\r\nEND\r\n");
}

TEST_F(DirectoryExportTest, SkipsHomeUpdirAndLinkedVariablesWithANote) {
  // E has no lines and leaves neither output nor a note. The notes come in list order, so L is
  // first although {HOME X} leads the input.
  std::string out = Export("/Var {HOME X}\nh\n/Var {A UPDIR Y}\nu\n/Var L\n/Link C:\\L.TXT\n/Var K\nk\n/Var E\n");
  EXPECT_EQ(out, "%%VX: T(3)A(D)F(.);\r\nDIR\r\n\r\n  K\r\nk\r\n\r\nEND\r\n");
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Note: cannot save variable L; variable is linked",
                       "Note: cannot save variable { A UPDIR Y }; variable path contains HOME or UPDIR",
                       "Note: cannot save variable { HOME X }; variable path contains HOME or UPDIR",
                   }));
}

TEST_F(DirectoryExportTest, JoinsCutLinesAndWritesEscapes) {
  std::string line(100, 'w');
  // The 100 characters must come out as one line, in however many pieces the model holds them, and
  // the two escapes must return in their written form.
  std::string out = Export("/Var P\n" + line + "\n\\<< 1 \\>>\n");
  EXPECT_EQ(out, "%%VX: T(3)A(D)F(.);\r\nDIR\r\n\r\n  P\r\n" + line + "\r\n\\<< 1 \\>>\r\n\r\nEND\r\n");
}

TEST_F(DirectoryExportTest, PlacesCommentsWithoutTheEditorsLimit) {
  // Within 78 columns the comment gets only three blanks more; the
  // calculator's text has room for all.
  std::string comment = "@ " + std::string(71, 'n');
  std::string out = Export("/Var P\nx " + comment + "\n");
  // After x come 39 blanks, so the comment starts in column 41 and its 73 characters end in column
  // 113, far beyond 78.
  EXPECT_NE(out.find("\r\nx" + std::string(39, ' ') + comment + "\r\n"), std::string::npos) << out;
}

TEST(DirectoryFileName, ReplacesTheExtensionOfTheFileName) {
  EXPECT_EQ(DirectoryFileName("C:\\WORK\\GAME.APP"), "C:\\WORK\\GAME.VAR");
  EXPECT_EQ(DirectoryFileName("C:\\MY.DIR\\GAME."), "C:\\MY.DIR\\GAME.VAR");
  // The only dot is in the directory's name; cutting there would give C:\MY.VAR.
  EXPECT_EQ(DirectoryFileName("C:\\MY.DIR\\GAME"), "C:\\MY.DIR\\GAME.VAR");
}

TEST_F(DirectoryExportTest, TheCommandOptionResolvesReadsAndWrites) {
  Tree().MakeDir("WORK");
  Tree().Write("WORK/game.app", "/Var A\r\n1\r\n/Var {HOME X}\r\n2\r\n");
  // The bare name "game" is looked up in the current directory, and the output must land there
  // too, beside its input.
  ASSERT_EQ(Fs().ChangeDirectory("C:\\WORK"), platform::DosStatus::Ok);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(SaveAsDirectoryFile(Context(), paths, "game"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Note: cannot save variable { HOME X }; variable path contains HOME or UPDIR\n");
  EXPECT_EQ(Tree().Read("WORK/GAME.VAR"), "%%VX: T(3)A(D)F(.);\r\nDIR\r\n\r\n  A\r\n1\r\n\r\nEND\r\n");

  // As the process entry runs it, with a full path.
  Tree().Write("WORK/GAME.VAR", "old");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunDirectoryExport(Fs(), Settings(), Msgs(), "c:\\work\\game.app"), 0);
  ::testing::internal::GetCapturedStdout();
  // The file was set to "old" before this run, so output left by the first run cannot satisfy the
  // check.
  EXPECT_EQ(Tree().Read("WORK/GAME.VAR"), "%%VX: T(3)A(D)F(.);\r\nDIR\r\n\r\n  A\r\n1\r\n\r\nEND\r\n");
}

TEST_F(DirectoryExportTest, TheCommandOptionReportsFailuresWithStatus2) {
  struct Case {
    const char* argument;
    const char* report;
  };
  const Case cases[] = {
      {"C:\\NODIR\\X.APP", " \nError 303:\nInvalid file path C:\\NODIR\\X.APP\n"},
      {"C:\\", " \nError 303:\nInvalid file path C:\\\n"},
      {"NEW", " \nError 304:\nCannot open file C:\\NEW.APP\n"},
      {"BAD", " \nError 411:\nDuplicate variable path on line 2\n"},
      // The export would be the input itself, by its name or through a link.
      {"PROG.VAR", " \nError 303:\nCannot save C:\\PROG.VAR as Vexon directory;\nthe directory file would replace it\n"},
      {"LINKED", " \nError 303:\nCannot save C:\\LINKED.APP as Vexon directory;\nthe directory file would replace it\n"},
  };
  Tree().Write("BAD.APP", "/Var A\n/Var A\n");
  const std::string application = "/Var A\r\n1\r\n";
  Tree().Write("PROG.VAR", application);
  Tree().Write("LINKED.VAR", application);
  // LINKED.APP would be exported to LINKED.VAR, the very file the link leads to; the two names
  // differ, so comparing names alone would not notice.
  std::filesystem::create_symlink(Tree().Path("LINKED.VAR"), Tree().Path("LINKED.APP"));
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SaveAsDirectoryFile(Context(), paths, c.argument), 2) << c.argument;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report) << c.argument;
  }
  // A failed read must not leave an output file behind, and the two inputs below must keep their
  // bytes.
  EXPECT_FALSE(Tree().Exists("BAD.VAR"));
  EXPECT_EQ(Tree().Read("PROG.VAR"), application);
  EXPECT_EQ(Tree().Read("LINKED.VAR"), application);
}

}  // namespace
}  // namespace jov::testing
