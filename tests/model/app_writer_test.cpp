/*
 * Saves applications and checks the bytes written, that reading them back gives the same
 * application, and that a failed save leaves the old file. Expected texts are compared byte for
 * byte where the format itself matters; the round-trip tests instead read, save, read again and
 * compare the two applications. Characters have two forms on the way, PC text in memory and
 * escapes in the file, and DecodeToCalc gives the calculator's characters where two spellings have
 * to count as equal. The failure tests also look for a temporary file left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <iostream>
#include <random>

#include "model/app_reader.h"
#include "model/app_writer.h"
#include "model/safe_file.h"
#include "model_fixture.h"
#include "translate/text_translate.h"

namespace jov::testing {
namespace {

class AppWriterTest : public ::testing::Test, public ModelFixture {
 protected:
  Variable* AddVariable(Application& app, const char* path, std::vector<std::string> lines) {
    // AppendLine is paired with a count by hand, because lineCount has to match the text. The
    // checks are EXPECT, as ASSERT cannot stand in a function that returns a value.
    Variable* v = app.NewVariable(path);
    for (const std::string& line : lines) {
      EXPECT_EQ(v->text.AppendLine(line), kOk);
      ++v->lineCount;
    }
    return v;
  }
  // Files the writer may leave behind besides the target.
  bool TemporaryLeft() { return Tree().Exists("JOVSAV00.TMP"); }
};

TEST_F(AppWriterTest, WritesTheDocumentedTenLines) {
  Application app("C:\\ABC.APP");
  app.angleMode = kAngleRadians;
  app.fractionMark = kFractionComma;
  AddVariable(app, "ABC", {"1", "2"});
  app.NewVariable("EMPTY");
  SaveCounts counts;
  ASSERT_EQ(SaveApplication(Context(), "C:\\ABC.APP", app, &counts), kOk);
  EXPECT_EQ(Tree().Read("ABC.APP"),
            "// Vexon Jovix Application\r\n//\r\n/Angle Radians\r\n/FractionMark ,\r\n/InstallDir\r\n"
            "/AutoExec\r\n//\r\n/Var ABC\r\n1\r\n2\r\n");
  EXPECT_EQ(counts.variables, 1);  // the empty variable is not written
  EXPECT_EQ(counts.lines, 10);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_F(AppWriterTest, WritesEveryCharacterForTheCalculator) {
  Application app("C:\\A.APP");
  app.installDir = "{ HOME \xe0 }";
  app.autoExec = "\xae RUN \xaf";
  // These lines try three rules: brackets become \<< and \>>, a slash at the start of a line
  // becomes \047 so that it does not read as a directive, and \q stays since it is no escape.
  AddVariable(app, "{ D \xe0 }", {"\xae 1 \xaf", "/ 2", "x \\q"});
  AddVariable(app, "\\\xe0\\@", {"x \\\xe0 \\/"});
  Variable* linked = AddVariable(app, "L", {"C:\\\xe0.TXT"});
  linked->linked = 1;
  ASSERT_EQ(SaveApplication(Context(), "C:\\A.APP", app), kOk);
  // Variables come out in the application's own order and not in the order of adding. The link
  // line keeps its raw 0xE0 byte, unlike the paths and texts around it.
  EXPECT_EQ(Tree().Read("A.APP"),
            "// Vexon Jovix Application\r\n//\r\n/Angle Degrees\r\n/FractionMark .\r\n"
            "/InstallDir { HOME \\Ga }\r\n/AutoExec \\<< RUN \\>>\r\n"
            "//\r\n/Var \\092\\Ga\\092@\r\nx \\092\\Ga \\092/\r\n"
            "//\r\n/Var L\r\n/Link C:\\\xe0.TXT\r\n"
            "//\r\n/Var { D \\Ga }\r\n\\<< 1 \\>>\r\n\\047 2\r\nx \\q\r\n");
}

TEST_F(AppWriterTest, PlacesCommentsWithinTheLineLength) {
  Application app("C:\\A.APP");
  std::string code(30, 'c');
  std::string comment = "@ " + std::string(43, 'n');
  // The code has 30 characters and the comment 45, so with two blanks the line has 77 and just one
  // more fits in 78; the wanted column 41 cannot be reached. For x the @ does reach it, after 39
  // blanks.
  AddVariable(app, "A", {"x @ near", code + "  " + comment});
  ASSERT_EQ(SaveApplication(Context(), "C:\\A.APP", app), kOk);
  std::string text = Tree().Read("A.APP");
  EXPECT_NE(text.find("x" + std::string(39, ' ') + "@ near\r\n"), std::string::npos);
  // Only one more blank fits within 78 columns.
  EXPECT_NE(text.find(code + "   " + comment + "\r\n"), std::string::npos);
}

// A backslash that stands for itself is written apart ("\092") wherever
// what follows would make it an escape when the file is read: before a
// character written as an escape, and before "@", "/" and "\". The
// calculator then gets the same characters.
TEST_F(AppWriterTest, ALoneBackslashBeforeEscapeLikeTextSurvivesSaveAndReopen) {
  Settings().SetValue(SettingId::CommentAlign, 0);  // no blanks moved
  const std::vector<std::string> lines = {"\\\xe0",    "\\\xae x",  "x \\@ y", "\\/ 2", "\\\\\\\xe0",
                                          "\\9x \\06", "\\G \\q", "end\\",   "\\\x07", "\\\\"};
  Application app("C:\\B.APP");
  app.autoExec = "\\\xe0 \\@";
  AddVariable(app, "A", lines);
  ASSERT_EQ(SaveApplication(Context(), "C:\\B.APP", app), kOk);
  const std::string saved = Tree().Read("B.APP");
  std::unique_ptr<Application> reopened;
  ASSERT_EQ(ReadApplicationFile(Context(), "C:\\B.APP", reopened), kOk) << saved;
  ASSERT_TRUE(reopened->autoExec);
  EXPECT_EQ(DecodeToCalc(*reopened->autoExec), DecodeToCalc(*app.autoExec)) << saved;
  ASSERT_TRUE(reopened->First());
  const std::vector<std::string> read = Lines(*reopened->First());
  ASSERT_EQ(read.size(), lines.size()) << saved;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(DecodeToCalc(read[i]), DecodeToCalc(lines[i])) << lines[i] << " read back as " << read[i];
  }
  // Read text is in its canonical form ("\\\\" became "\\092"): from then on
  // saving and reading change nothing.
  ASSERT_EQ(SaveApplication(Context(), "C:\\B.APP", *reopened), kOk);
  const std::string again = Tree().Read("B.APP");
  ASSERT_EQ(ReadApplicationFile(Context(), "C:\\B.APP", reopened), kOk) << again;
  ASSERT_EQ(SaveApplication(Context(), "C:\\B.APP", *reopened), kOk);
  EXPECT_EQ(Tree().Read("B.APP"), again);
}

// An escape that reads as a plain character must not join a lone
// backslash before it into another escape: "\05" then "\053" is a
// backslash, 0, 5, 5 — not "\055" — and stays so through save and reopen.
TEST_F(AppWriterTest, EscapesAfterALoneBackslashKeepTheirCharacters) {
  // In decimal, \053 is 5 and \060 is <. Written plainly after what stands before them they would
  // give \055, \<< and \050, which are other escapes.
  const std::vector<std::string> files = {"/Var A\r\n\\05\\053\r\n", "/Var A\r\n\\<\\060\r\n",
                                          "/Var A\r\n\\0\\0530\r\n"};
  for (const std::string& file : files) {
    std::unique_ptr<Application> first;
    ASSERT_EQ(ReadApplicationBytes(Context(), "C:\\C.APP", file, first), kOk) << file;
    const std::string calculator = DecodeToCalc(Lines(*first->First())[0]);
    ASSERT_EQ(SaveApplication(Context(), "C:\\C.APP", *first), kOk);
    std::unique_ptr<Application> second;
    ASSERT_EQ(ReadApplicationFile(Context(), "C:\\C.APP", second), kOk);
    EXPECT_EQ(Lines(*second->First()), Lines(*first->First())) << file << " saved as " << Tree().Read("C.APP");
    EXPECT_EQ(DecodeToCalc(Lines(*second->First())[0]), calculator) << file;
  }
}

// Two applications hold the same document.
void ExpectSameApplication(const Application& a, const Application& b, const std::string& what) {
  EXPECT_EQ(a.angleMode, b.angleMode) << what;
  EXPECT_EQ(a.fractionMark, b.fractionMark) << what;
  EXPECT_EQ(a.installDir, b.installDir) << what;
  EXPECT_EQ(a.autoExec, b.autoExec) << what;
  // ASSERT leaves this function when the counts differ, because the loop stops at the shorter list
  // and would not notice the extra variables.
  ASSERT_EQ(a.VariableCount(), b.VariableCount()) << what;
  for (const Variable *x = a.First(), *y = b.First(); x && y; x = x->Next(), y = y->Next()) {
    EXPECT_EQ(x->path, y->path) << what;
    EXPECT_EQ(x->linked, y->linked) << what << " " << x->path;
    EXPECT_EQ(x->lineCount, y->lineCount) << what << " " << x->path;
    EXPECT_EQ(Lines(*x), Lines(*y)) << what << " " << x->path;
  }
}

class RoundTrip : public AppWriterTest {
 protected:
  // The first read brings the input into its stored form, and the save and second read must keep
  // that form. The input itself is not compared with the saved file, as cuts and escapes change
  // it. An ASSERT that fails here ends Check but not its caller, which is why a caller with many
  // rounds has to look at HasFailure.
  void Check(const std::string& file, const std::string& what) {
    std::unique_ptr<Application> first;
    ASSERT_EQ(Read(file, first), kOk) << what << ": " << Msgs().Buffer().Text();
    ASSERT_EQ(SaveApplication(Context(), "C:\\RT.APP", *first), kOk) << what;
    std::unique_ptr<Application> second;
    ASSERT_EQ(ReadApplicationFile(Context(), "C:\\RT.APP", second), kOk)
        << what << ": " << Msgs().Buffer().Text() << "\n" << Tree().Read("RT.APP");
    ExpectSameApplication(*first, *second, what);
    if (HasFailure()) {
      for (const Variable* v = first->First(); v; v = v->Next()) {
        for (const std::string& line : Lines(*v)) std::cerr << line.size() << " [" << line << "]\n";
      }
      std::cerr << Tree().Read("RT.APP");
    }
  }
};

TEST_F(RoundTrip, ReadSaveReadGivesTheSameApplication) {
  // 77 characters fill a stored line up to its closing backslash, so what follows cut begins the
  // next piece: a slash in one case and an escape in the other.
  const std::string cut(77, 'k');
  std::string greek80;
  // Three characters in the file stand for one in memory: 240 in the file, yet exactly the 80 that
  // a path or AutoExec may have.
  for (int i = 0; i < 80; ++i) greek80 += "\\Ga";
  const std::pair<const char*, std::string> files[] = {
      {"modes and paths", "%%VX: T(3)A(G)F(,);\n/InstallDir {HOME A}\n/AutoExec \\<< 1 \\>>\n/Var {A B}\n1\n"},
      {"unnamed text", "one\n\ttwo\n"},
      {"cut lines", "/Var A\n" + std::string(200, 'z') + "\n" + cut + "/x\n" + cut + "\\<<tail\n"},
      {"cut escapes", "/Var A\n" + std::string(76, 'e') + "\\->\\<)\\010\n"},
      {"comments", "/Var A\nx @ c\n" + std::string(60, 'y') + " @ " + std::string(30, 'w') + "\n\"@\" @ s\n"},
      {"upper half", "/Var A\n\x80\xab\xbb\xe0\xff \\000 \\255\n"},
      {"backslashes", "/Var A\n\\\\ \\q \\\n\\@\\/\n"},
      {"linked", "/Var L\n/Link  C:\\X.TXT \n/Var M\nm\n"},
      {"long comment move", "/Var A\n" + std::string(30, 'c') + "  @ " + std::string(45, 'n') + "\n"},
      {"tabs in comments", "/Var A\n a\t@\tb\t\n"},
      {"commands with arrows and tabs", "/AutoExec \t\\-> x\t\x0b'x'\\->\n/Var A\n1\n"},
      {"paths equal but for case", "/Var {X ab}\n1\n/Var {X AB}\n2\n/Var {x Ab}\n3\n/Var {X AC}\n4\n"},
      {"longest escaped values", "/InstallDir " + greek80 + "\n/AutoExec " + greek80 + "\n/Var " + greek80 + "\nx\n"},
  };
  for (const auto& [what, file] : files) Check(file, what);
}

TEST_F(RoundTrip, HoldsForGeneratedFilesUnderEverySetting) {
  struct Layout {
    int16_t lineLength;
    int16_t commentAlign;
    int16_t tabStops;
    bool directChars;
  };
  const Layout layouts[] = {{78, 41, 2, false}, {78, 41, 2, true}, {100, 2, 8, false}, {132, 0, 80, false},
                            {78, 77, 3, true}};
  // The seed is fixed and the standard defines the sequence of mt19937; taking remainders instead
  // of a library distribution gives the same files with other standard libraries too.
  std::mt19937 random(20261222);
  // Characters that take part in escapes, comments, paths and strings are frequent here. Line feed
  // and 0x1A are absent, so the loops alone decide where lines and the file end.
  const std::string alphabet = "abcXYZ019 @\"'\\/{}<>-=\t\x80\xab\xe0\xfe\x07\x0b";
  for (const Layout& layout : layouts) {
    Settings().SetValue(SettingId::LineLength, layout.lineLength);
    Settings().SetValue(SettingId::CommentAlign, layout.commentAlign);
    Settings().SetValue(SettingId::TabStops, layout.tabStops);
    SetDirectChars(layout.directChars);
    for (int round = 0; round < 600; ++round) {
      std::string file;
      int variables = 1 + static_cast<int>(random() % 4);
      for (int v = 0; v < variables; ++v) {
        file += "/Var V" + std::to_string(v) + "\n";
        int lines = 1 + static_cast<int>(random() % 5);  // empty variables are not saved
        for (int l = 0; l < lines; ++l) {
          size_t length = random() % 300;
          std::string line;
          for (size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
          if (!line.empty() && line[0] == '/') line[0] = 'q';
          file += line + "\n";
        }
      }
      Check(file, "line length " + std::to_string(layout.lineLength) + ", round " + std::to_string(round) + ":\n" + file);
      if (HasFailure()) return;
    }
  }
}

TEST_F(AppWriterTest, AFailedSaveKeepsTheOldFile) {
  Tree().Write("OLD.APP", "old contents");
  Application app("C:\\OLD.APP");
  // 5000 lines of 60 characters and a line end make about 310000 bytes, far over the 65536 that
  // are allowed below.
  std::vector<std::string> lines(5000, std::string(60, 'd'));
  AddVariable(app, "A", lines);

  // The disk fills up half way.
  struct sigaction ignore {};
  // Passing the file size limit raises SIGXFSZ, which ends the process by default; ignored, it
  // turns into a failed write that the writer can report.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Just the soft limit is lowered, because a process may raise that again up to the hard limit.
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  ErrorCode status = SaveApplication(Context(), "C:\\OLD.APP", app);
  // Put back before the checks, so that the limit and the signal setting apply to the save alone
  // and not to test output or later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(status, kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot write to file C:\\OLD.APP");
  EXPECT_EQ(Tree().Read("OLD.APP"), "old contents");
  EXPECT_FALSE(TemporaryLeft());
}

TEST_F(AppWriterTest, AReadOnlyFileOrAMissingDirectoryIsNotWritten) {
  Tree().Write("RO.APP", "read only");
  // A rename over a read-only file needs permission for the directory alone, so the refusal has to
  // come from looking at the file itself.
  ASSERT_EQ(chmod(Tree().Path("RO.APP").c_str(), 0444), 0);
  Application app("C:\\RO.APP");
  AddVariable(app, "A", {"1"});
  EXPECT_EQ(SaveApplication(Context(), "C:\\RO.APP", app), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().LastCode(), msg::kCannotWriteFile);
  EXPECT_EQ(Tree().Read("RO.APP"), "read only");
  EXPECT_EQ(SaveApplication(Context(), "C:\\NODIR\\A.APP", app), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot write to file C:\\NODIR\\A.APP");
  EXPECT_FALSE(TemporaryLeft());
}

TEST_F(AppWriterTest, ATemporaryNameInUseIsLeftAlone) {
  Tree().Write("JOVSAV00.TMP", "someone's");
  Application app("C:\\A.APP");
  AddVariable(app, "A", {"1"});
  ASSERT_EQ(SaveApplication(Context(), "C:\\A.APP", app), kOk);
  EXPECT_EQ(Tree().Read("JOVSAV00.TMP"), "someone's");
  EXPECT_FALSE(Tree().Exists("JOVSAV01.TMP"));
}

TEST_F(AppWriterTest, AReplaceThatFailsRemovesTheTemporaryFile) {
  SafeTextFile file(Fs());
  ASSERT_EQ(file.Open("C:\\OUT.APP"), SafeTextFile::Result::Ok);
  EXPECT_TRUE(file.WriteLine("text"));
  // Something takes the name meanwhile that a file cannot replace.
  Tree().MakeDir("OUT.APP/inside");
  // The directory was made after Open, so Open and WriteLine succeed and the failure comes at
  // Commit. It has an entry in it, so a file cannot take its place, and it must still be there at
  // the end.
  EXPECT_EQ(file.Commit(), SafeTextFile::Result::ReplaceFailed);
  EXPECT_FALSE(TemporaryLeft());
  EXPECT_TRUE(Tree().Exists("OUT.APP/inside"));
}

}  // namespace
}  // namespace jov::testing
