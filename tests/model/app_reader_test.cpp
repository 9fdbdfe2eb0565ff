/*
 * Reads application files from strings and from disk and checks the variables, modes, counts and
 * messages that come out. Input goes through Read from the shared fixture or straight through
 * ReadApplicationBytes and ReadApplicationFile; Lines turns a variable's text into a list that can
 * be compared. A failed read returns kMessageFormatted, with the precise code and text in the
 * message buffer. Several tests fix the form in which text is kept: PC characters, three-digit
 * decimal escapes, and long lines cut into pieces that end in a backslash.
 */
#include <gtest/gtest.h>

#include "model/app_reader.h"
#include "model_fixture.h"

namespace jov::testing {
namespace {

class AppReaderTest : public ::testing::Test, public ModelFixture {};

struct ErrorCase {
  const char* name;
  std::string file;
  ErrorCode code;
  const char* message;
};

TEST_F(AppReaderTest, EveryErrorNamesItsCodeAndLine) {
  using namespace std::string_literals;
  // Longer than the default line length of 78, so it is stored as two lines though it is one line
  // of the file; the reported line number must still count it once.
  const std::string long100(100, 'x');
  // Line numbers count the lines of the file, comments included. The long cases go one past a
  // limit: 81 characters for AutoExec and for a path, 79 for a link, 162 for a directive word and
  // 321 for the text after two slashes. Two empty InstallDir lines still count as a duplicate, so
  // the reader must remember that the directive was seen and not just look for a value. A transfer
  // header counts as having set its mode in the same way.
  const ErrorCase cases[] = {
      {"second Angle", "/Angle Degrees\n/Angle Radians\n", msg::kDuplicateAngle, "Duplicate Angle command on line 2"},
      {"header then Angle", "%%VX: T(3)A(R)F(,);\n/Angle Degrees\n", msg::kDuplicateAngle, "Duplicate Angle command on line 2"},
      {"two separators", "/Angle  Radians\n", msg::kInvalidAngle, "Invalid angle mode specification on line 1"},
      {"unknown angle", "//\n/Angle Sideways\n", msg::kInvalidAngle, "Invalid angle mode specification on line 2"},
      {"header angle", "%%VX: T(3)A(X)F(.);\n", msg::kInvalidAngle, "Invalid angle mode specification on line 1"},
      {"second mark", "/FractionMark .\n/FractionMark ,\n", msg::kDuplicateFractionMark, "Duplicate FractionMark command line 2"},
      {"header then mark", "%%VX: F(.)\n/FractionMark ,\n", msg::kDuplicateFractionMark, "Duplicate FractionMark command line 2"},
      {"bad mark", "/FractionMark ;\n", msg::kInvalidFractionMark, "Invalid fraction mark specification on line 1"},
      {"header mark", "%%VX: T(3)A(D)F(;);\n", msg::kInvalidFractionMark, "Invalid fraction mark specification on line 1"},
      {"second InstallDir, both empty", "/InstallDir\n/InstallDir\n", msg::kDuplicateInstallDir, "Duplicate InstallDir command on line 2"},
      {"second AutoExec", "/AutoExec X\n/AutoExec\n", msg::kDuplicateAutoExec, "Duplicate AutoExec command on line 2"},
      {"text after link", "/Var A\n/Link F.TXT\n1\n", msg::kTextOfLinkedVariable, "Invalid variable data on line 3; variable is linked"},
      {"link after text", "/Var A\n1\n/Link F.TXT\n", msg::kLinkAfterText,
       "Invalid Link command on line 3; variable contains variable data"},
      {"two links", "/Var A\n/Link F\n/Link G\n", msg::kLinkAfterText, "Invalid Link command on line 3; variable contains variable data"},
      {"link after unnamed text", "text\n/Link X\n", msg::kLinkAfterText,
       "Invalid Link command on line 2; variable contains variable data"},
      {"Var without path", "/Var\n", msg::kInvalidApplicationData, "Invalid application file data on line 1"},
      {"Var with blanks only", "/Var   \n", msg::kInvalidApplicationData, "Invalid application file data on line 1"},
      {"Angle without value", "/Angle\n", msg::kInvalidApplicationData, "Invalid application file data on line 1"},
      {"unknown word", "/Vax A\n", msg::kInvalidApplicationData, "Invalid application file data on line 1"},
      {"lone slash", "1\n/ Var A\n", msg::kInvalidApplicationData, "Invalid application file data on line 2"},
      {"two names", "/Var A B\n", msg::kInvalidPathOnLine, "Invalid variable path on line 1"},
      {"open list", "/InstallDir { A\n", msg::kInvalidPathOnLine, "Invalid variable path on line 1"},
      {"same path", "/Var A\n/Var A\n", msg::kDuplicatePath, "Duplicate variable path on line 2"},
      {"continuation not counted", "/Var A\n" + long100 + "\n/Var A\n", msg::kDuplicatePath, "Duplicate variable path on line 3"},
      {"long AutoExec", "/AutoExec " + std::string(81, 'a') + "\n", msg::kFileLineTooLong, "File line 1 too long"},
      {"long link", "/Var A\n/Link " + std::string(79, 'a') + "\n", msg::kFileLineTooLong, "File line 2 too long"},
      {"NUL in a link", "/Var A\n/Link F\0G\n"s, msg::kInvalidApplicationData, "Invalid application file data on line 2"},
      {"long word", "/" + std::string(162, 'V') + "\n", msg::kFileLineTooLong, "File line 1 too long"},
      {"long value", "//" + std::string(321, 'a') + "\n", msg::kFileLineTooLong, "File line 1 too long"},
      {"long path", "/Var " + std::string(81, 'a') + "\n", msg::kInvalidPathOnLine, "Invalid variable path on line 1"},
  };
  for (const ErrorCase& c : cases) {
    std::unique_ptr<Application> app;
    EXPECT_EQ(Read(c.file, app), kMessageFormatted) << c.name;
    EXPECT_EQ(Msgs().Buffer().LastCode(), c.code) << c.name;
    EXPECT_EQ(Msgs().Buffer().Text(), c.message) << c.name;
    EXPECT_FALSE(app) << c.name;
  }
}

TEST_F(AppReaderTest, LimitsAreInclusive) {
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("/AutoExec  " + std::string(80, 'a') + "  \n/Var A\n/Link " + std::string(78, 'f') + "\n", app), kOk);
  EXPECT_EQ(app->autoExec->size(), 80u);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{std::string(78, 'f')}));
  ASSERT_EQ(Read("/" + std::string(161, 'V') + "\n", app), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().LastCode(), msg::kInvalidApplicationData);  // long enough, but no directive
  ASSERT_EQ(Read("/Var " + std::string(80, 'a') + "\n", app), kOk);
}

TEST_F(AppReaderTest, TextWithoutDirectivesIsOneUnnamedVariable) {
  std::unique_ptr<Application> app;
  ReadCounts counts;
  // The third line is empty and is kept, and the last one has no line end and still counts, which
  // makes four.
  ASSERT_EQ(Read("1\r\n2\r\n\r\n3", app, &counts), kOk);
  ASSERT_EQ(app->VariableCount(), 1u);
  const Variable& v = *app->First();
  EXPECT_EQ(v.path, "UNNAMED");
  EXPECT_EQ(Lines(v), (std::vector<std::string>{"1", "2", "", "3"}));
  EXPECT_EQ(v.lineCount, 4);
  EXPECT_EQ(counts.variables, 1);
  EXPECT_EQ(counts.lines, 4);
  EXPECT_EQ(app->filePath, "C:\\T.APP");
  EXPECT_EQ(app->modified, 0);
}

TEST_F(AppReaderTest, DirectivesMatchByTheBeginningOfTheirWord) {
  std::unique_ptr<Application> app;
  // A directive matches when the word begins with its name, whatever the case of the letters:
  // VARIABLE begins with Var, while Vax in the error cases does not. Of the fraction mark value ,x
  // the first character decides. Paths are brought to one spacing, so {HOME  APPS} becomes { HOME
  // APPS }.
  ASSERT_EQ(Read("/angle radians\n/FRACTIONMARKS ,x\n/InstallDirectory {HOME  APPS}\n"
                 "/AutoExec \\<< 1 \\>>  \n/VARIABLE {HOME   X}\nbody\n//comment\n",
                 app),
            kOk);
  EXPECT_EQ(app->angleMode, kAngleRadians);
  EXPECT_EQ(app->fractionMark, kFractionComma);
  EXPECT_EQ(app->installDir, "{ HOME APPS }");
  EXPECT_EQ(app->autoExec, "\xae 1 \xaf");
  ASSERT_TRUE(app->FindVariable("{ HOME X }"));
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"body"}));
}

TEST_F(AppReaderTest, EmptyInstallDirAndAutoExecClearThem) {
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("/InstallDir   \n/AutoExec\n", app), kOk);
  EXPECT_FALSE(app->installDir);
  EXPECT_FALSE(app->autoExec);
  EXPECT_EQ(app->VariableCount(), 0u);
}

TEST_F(AppReaderTest, TheTransferHeaderSetsTheModesOnlyOnTheFirstLine) {
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("%%VX: T(3)A(R)F(,);\n/Var A\n1\n", app), kOk);
  EXPECT_EQ(app->angleMode, kAngleRadians);
  EXPECT_EQ(app->fractionMark, kFractionComma);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"1"}));
  // On the second line the header is ordinary text, so the angle mode stays at degrees although it
  // says A(G).
  ASSERT_EQ(Read("/Var A\n%%VX: T(3)A(G)F(,);\n", app), kOk);
  EXPECT_EQ(app->angleMode, kAngleDegrees);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"%%VX: T(3)A(G)F(,);"}));
  ASSERT_EQ(Read("%%VX:\n", app), kOk);  // too short: text
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"%%VX:"}));
}

TEST_F(AppReaderTest, PathsDifferingInCaseAreTwoVariables) {
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("/Var abc\n1\n/Var ABC\n2\n", app), kOk);
  ASSERT_EQ(app->VariableCount(), 2u);
  EXPECT_EQ(app->First()->path, "ABC");  // the later one stands first
}

TEST_F(AppReaderTest, ALongLineContinuesOnTheNextLogicalLine) {
  std::string line;
  // The running alphabet makes a lost or doubled character at the cut visible. The first piece is
  // 77 characters and a backslash, 78 together, and the second holds the other 23.
  for (int i = 0; i < 100; ++i) line += static_cast<char>('a' + i % 26);
  std::unique_ptr<Application> app;
  ReadCounts counts;
  ASSERT_EQ(Read("/Var A\n" + line + "\nend\n", app, &counts), kOk);
  std::vector<std::string> lines = Lines(*app->First());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], line.substr(0, 77) + "\\");
  EXPECT_EQ(lines[1], line.substr(77));
  EXPECT_EQ(lines[2], "end");
  EXPECT_EQ(counts.lines, 3);
}

TEST_F(AppReaderTest, AContinuationStartingWithASlashIsText) {
  std::unique_ptr<Application> app;
  // The cut falls before the slash. It is stored as \047, decimal 47, so that it cannot be taken
  // for a directive when it starts a line of a saved file.
  ASSERT_EQ(Read("/Var A\n" + std::string(77, 'x') + "/Var B\n", app), kOk);
  ASSERT_EQ(app->VariableCount(), 1u);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{std::string(77, 'x') + "\\", "\\047Var B"}));
}

TEST_F(AppReaderTest, SettingsShapeTheTextLines) {
  const std::string file = "/Var A\n" + std::string(90, 'y') + "\n\tx\nA @ note\n";
  std::unique_ptr<Application> app;
  // The defaults cut the 90 letters into two pieces, turn the tab into two blanks and move the
  // comment to column 41, after A and 39 blanks.
  ASSERT_EQ(Read(file, app), kOk);
  std::vector<std::string> lines = Lines(*app->First());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "  x");
  EXPECT_EQ(lines[3], "A" + std::string(39, ' ') + "@ note");

  Settings().SetValue(SettingId::LineLength, 100);
  Settings().SetValue(SettingId::TabStops, 4);
  Settings().SetValue(SettingId::CommentAlign, 0);
  // With length 100 the 90 letters fit in one line, so three lines remain instead of four;
  // alignment 0 leaves the comment where it was.
  ASSERT_EQ(Read(file, app), kOk);
  lines = Lines(*app->First());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(90, 'y'));
  EXPECT_EQ(lines[1], "    x");
  EXPECT_EQ(lines[2], "A @ note");
}

TEST_F(AppReaderTest, ModesDefaultToTheSettings) {
  Settings().SetValue(SettingId::Angle, kAngleGrads);
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("/Var A\n1\n", app), kOk);
  EXPECT_EQ(app->angleMode, kAngleGrads);
}

TEST_F(AppReaderTest, CharactersOfTheFileBecomePcText) {
  std::unique_ptr<Application> app;
  // 171 is the calculator's program bracket (PC 174); Ctrl+Z ends the file.
  ASSERT_EQ(Read("/Var A\n\xab x\\->y \\@ \\\\ q\\\n\x1amore\n", app), kOk);
  // The byte 0x1A ends the file when it stands there as such, but it is also the PC code that \->
  // turns into, so the end has to be found in the raw bytes and not in the translated text.
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"\xae x\x1ay \\064 \\092 q\\"}));
  ASSERT_EQ(Read("/Var A\n1\x1a" "2\n/Var B\n", app), kOk);  // the end mark inside a line
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"1"}));
  EXPECT_EQ(app->VariableCount(), 1u);
}

TEST_F(AppReaderTest, CalculatorCharactersInValuesTakeTheirPcForm) {
  std::unique_ptr<Application> app;
  using namespace std::string_literals;
  // The s suffix keeps the NUL from ending the literal. The NUL and the 0x01 become \000 and \001,
  // and the tab in the path counts as a separator.
  ASSERT_EQ(Read("/InstallDir {HOME \xab}\n/AutoExec \xab\x01\n/Var {B\x00\tC\x01}\n/Link F\xe0\n"s, app), kOk);
  EXPECT_EQ(app->installDir, "{ HOME \xae }");
  EXPECT_EQ(app->autoExec, "\xae\\001");
  EXPECT_EQ(app->First()->path, "{ B\\000 C\\001 }");
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"F\xe0"}));  // a PC file name as it stands
  // A backslash before such a character stays a backslash.
  ASSERT_EQ(Read("/Var A\\\xff\n1\n/Var B\\\\\xff\n2\n", app), kOk);
  EXPECT_TRUE(app->FindVariable("A\\092\x98"));
  EXPECT_TRUE(app->FindVariable("B\\092\x98"));
  ASSERT_EQ(Read("/AutoExec \t\\-> x\t'x^2'\\->  \n", app), kOk);
  EXPECT_EQ(app->autoExec, "\x1a x\\009'x^2'\x1a");  // the arrows stay; inner white space is text
}

TEST_F(AppReaderTest, ControlGlyphsShownDirectlyAreNotTrimmed) {
  SetDirectChars(true);
  std::unique_ptr<Application> app;
  // The escape \.V gives the glyph with PC code 9, which is the same byte as a tab. It came from
  // an escape and has to stay, whereas the real tab and blank on the next line are trimmed.
  ASSERT_EQ(Read("/Var A\nx \\.V\nx\t \n", app), kOk);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"x \t", "x"}));
}

TEST_F(AppReaderTest, ADirectiveWordCutByTheEndOfTheFileIsDropped) {
  std::unique_ptr<Application> app;
  ASSERT_EQ(Read("/Var A\n1\n/Angle", app), kOk);
  EXPECT_EQ(app->angleMode, kAngleDegrees);
  ASSERT_EQ(Read("/Var A\n1\n/Var B", app), kOk);  // the value ends at the end of the file
  EXPECT_TRUE(app->FindVariable("B"));
}

TEST_F(AppReaderTest, DefaultNamesComeFromTheNamingApplication) {
  Application target("C:\\CUR.APP");
  target.NewVariable("UNNAMED4");
  std::unique_ptr<Application> app;
  // The number goes on from UNNAMED4 in target, so the new name does not clash with the variable
  // there.
  ASSERT_EQ(ReadApplicationBytes(Context(), "C:\\M.APP", "text\n", app, nullptr, &target), kOk);
  EXPECT_EQ(app->First()->path, "UNNAMED5");
}

TEST_F(AppReaderTest, AFailedReadLeavesTheCallersApplication) {
  std::unique_ptr<Application> app = NewApplication("C:\\KEEP.APP", Settings());
  Application* before = app.get();
  EXPECT_EQ(Read("/Var A\n/Var A\n", app), kMessageFormatted);
  EXPECT_EQ(app.get(), before);
  EXPECT_EQ(ReadApplicationFile(Context(), "C:\\NONE.APP", app), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot open file C:\\NONE.APP");
  EXPECT_EQ(app.get(), before);
}

TEST_F(AppReaderTest, AReadErrorNamesTheFile) {
  // Drive 3, which is C:, is mapped to the root directory so that the path reaches /proc/self/mem.
  // On Linux that file opens, but reading at its start fails, which gives a read error after a
  // successful open.
  platform::FileSystem root{{{3, "/"}}, "/"};
  FileContext context{root, Settings(), Msgs()};
  std::unique_ptr<Application> app;
  EXPECT_EQ(ReadApplicationFile(context, "C:\\PROC\\SELF\\MEM", app), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot read from file C:\\PROC\\SELF\\MEM");
  EXPECT_FALSE(app);
}

TEST_F(AppReaderTest, ReadsFromTheDisk) {
  Tree().Write("game.app", "/Angle Grads\r\n/Var A\r\n1\r\n2\r\n");
  std::unique_ptr<Application> app;
  ReadCounts counts;
  ASSERT_EQ(ReadApplicationFile(Context(), "C:\\GAME.APP", app, &counts), kOk);
  EXPECT_EQ(app->angleMode, kAngleGrads);
  EXPECT_EQ(Lines(*app->First()), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(counts.variables, 1);
  EXPECT_EQ(counts.lines, 4);
}

}  // namespace
}  // namespace jov::testing
