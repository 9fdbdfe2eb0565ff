// Recovery files: where the application goes when the terminal is lost,
// which files may be written over, and how the next Open finds it again.

#include "model/recovery_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "model_fixture.h"

namespace jov::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kGame = "C:\\WORK\\GAME.APP";
constexpr const char* kStartup = "C:\\START";
// The title line says Application, not Recovery, so this text must never be taken for a recovery
// file. Tests also read it back to show that the saved application was left alone.
constexpr const char* kGameFile = "// Vexon Jovix Application\r\n//\r\n/Var OLD\r\n1\r\n";

// These two lines are what ties a recovery file to its owner. The owner is the path as the
// application holds it: a full path for kGame, but the bare name for UNTITLED.APP. Text placed
// before them, or a title without the owner line, stops the file from being found.
std::string RecoveryOpening(const std::string& owner) {
  return "// Vexon Jovix Recovery File\r\n// Application " + owner + "\r\n";
}

class RecoveryFileTest : public ::testing::Test, public ModelFixture {
 protected:
  RecoveryFileTest() {
    Tree().MakeDir("WORK");
    Tree().MakeDir("START");
    Tree().Write("WORK/GAME.APP", kGameFile);
  }

  // An edited application: a game in a directory, a comment and a
  // calculator character that must come back as they were.
  std::unique_ptr<Application> Edited(const char* path) {
    // The path need not exist: the application is built in memory, which lets tests use an
    // untitled name or a missing directory.
    auto app = std::make_unique<Application>(path);
    app->angleMode = kAngleRadians;
    app->installDir = "{ HOME GAMES }";
    Variable* v = app->NewVariable("{ NIM TAKE }");
    // AppendLine fills the text and lineCount is raised by hand beside it, so the two must stay in
    // step. The lines include leading blanks and characters above and below the ASCII range, which
    // the round trip has to preserve.
    for (const char* line : {"@ take n stones", "\xae \x1a n", "  \xae n \xaf", "\xaf"}) {
      EXPECT_EQ(v->text.AppendLine(line), kOk);
      ++v->lineCount;
    }
    // Without this mark WriteRecoveryFile returns kOk and writes nothing, so every test that
    // expects a file depends on it.
    app->modified = 1;
    return app;
  }

  // The startup directory is fixed here; it decides the place when the application's path has no
  // directory of its own.
  ErrorCode Write(const Application& app, std::string& written) {
    return WriteRecoveryFile(Context(), app, kStartup, written);
  }
};

TEST_F(RecoveryFileTest, WritesBesideTheApplicationAndReadsBackAsIt) {
  std::unique_ptr<Application> app = Edited(kGame);
  std::string written;
  ASSERT_EQ(Write(*app, written), kOk) << Msgs().Buffer().Text();
  EXPECT_EQ(written, "C:\\WORK\\GAME.SAV");
  std::string file = Tree().Read("WORK/GAME.SAV");
  // The mode line must follow the owner line directly, so this pins the order of the opening as
  // well as its words.
  EXPECT_TRUE(file.starts_with(RecoveryOpening(kGame) + "/Angle Radians\r\n")) << file;
  // The saved file keeps its old text and no temporary file stays behind: the unsaved changes
  // exist in GAME.SAV alone.
  EXPECT_EQ(Tree().Read("WORK/GAME.APP"), kGameFile);
  EXPECT_FALSE(Tree().Exists("WORK/JOVSAV00.TMP"));

  ASSERT_EQ(FindRecoveryFile(Context(), kGame, kStartup), written);
  std::unique_ptr<Application> recovered;
  ASSERT_EQ(ReadRecoveryFile(Context(), written, kGame, recovered), kOk) << Msgs().Buffer().Text();
  // The recovered application carries the owner's path, not the GAME.SAV it was read from.
  EXPECT_EQ(recovered->filePath, kGame);
  EXPECT_EQ(recovered->modified, 1);  // its changes are still not in GAME.APP
  EXPECT_EQ(recovered->angleMode, kAngleRadians);
  EXPECT_EQ(recovered->installDir, "{ HOME GAMES }");
  ASSERT_EQ(recovered->VariableCount(), 1u);
  EXPECT_EQ(recovered->First()->path, "{ NIM TAKE }");
  EXPECT_EQ(Lines(*recovered->First()), Lines(*app->First()));
}

TEST_F(RecoveryFileTest, AnUntitledApplicationGoesToTheStartupDirectory) {
  std::unique_ptr<Application> app = Edited("UNTITLED.APP");
  std::string written;
  ASSERT_EQ(Write(*app, written), kOk) << Msgs().Buffer().Text();
  EXPECT_EQ(written, "C:\\START\\UNTITLED.SAV");
  // The owner line holds the bare name. That is what tells this file from one belonging to
  // C:\START\UNTITLED.APP, whose recovery file would have the same name in the same directory.
  EXPECT_TRUE(Tree().Read("START/UNTITLED.SAV").starts_with(RecoveryOpening("UNTITLED.APP")));
  EXPECT_EQ(FindRecoveryFile(Context(), "UNTITLED.APP", kStartup), written);
  // A file that really is called UNTITLED.APP is another application.
  EXPECT_EQ(FindRecoveryFile(Context(), "C:\\START\\UNTITLED.APP", kStartup), std::nullopt);
}

TEST_F(RecoveryFileTest, NothingIsWrittenWithoutUnsavedChanges) {
  std::unique_ptr<Application> app = Edited(kGame);
  app->modified = 0;
  // The starting value shows that the path is cleared on this route too; a caller can take an
  // empty string to mean that no file was written.
  std::string written = "stale";
  EXPECT_EQ(Write(*app, written), kOk);
  EXPECT_EQ(written, "");
  EXPECT_FALSE(Tree().Exists("WORK/GAME.SAV"));
}

// What stands in the recovery file's place before it is written.
enum class Occupant { Foreign, OwnRecovery, OtherRecovery, Directory };

// One row of the table: the files and directories put into WORK beforehand, and the name the
// recovery file must then get.
struct TakenCase {
  const char* what;
  const char* application;  // host name in WORK
  std::vector<std::pair<const char*, Occupant>> existing;
  const char* expected;  // host name in WORK
};

// GoogleTest finds this overload by its name and prints the case's label on failure instead of the
// raw bytes of the struct.
void PrintTo(const TakenCase& c, std::ostream* out) { *out << c.what; }

class TakenNames : public RecoveryFileTest, public ::testing::WithParamInterface<TakenCase> {
 protected:
  // Called once to create a file and again to check that it is unchanged, so it must give the same
  // text for the same arguments. Directories have no content; the test branches around them.
  std::string Content(Occupant occupant, const std::string& application) {
    switch (occupant) {
      case Occupant::Foreign:
        return "my own notes\r\n";
      case Occupant::OwnRecovery:
        // The owner line matches the application under test, so this file may be replaced. Its
        // variable differs from the one in Edited, which shows whether the new text really took
        // its place.
        return RecoveryOpening(application) + "/Var EARLIER\r\n1\r\n";
      case Occupant::OtherRecovery:
        // GAME.XYZ and GAME.APP share a stem and so compete for GAME.SAV; the owner line is all
        // that separates them.
        return RecoveryOpening("C:\\WORK\\GAME.XYZ") + "/Var OTHER\r\n1\r\n";
      case Occupant::Directory:
        break;
    }
    return {};
  }
};

TEST_P(TakenNames, NoFileButAnEarlierRecoveryFileIsWrittenOver) {
  const TakenCase& c = GetParam();
  std::string application = std::string("C:\\WORK\\") + c.application;
  // For GAME.APP this repeats what the fixture wrote; for GAME.SAV and GAME it creates the
  // application file, which then occupies its own name.
  Tree().Write(std::string("WORK/") + c.application, kGameFile);
  for (const auto& [name, occupant] : c.existing) {
    if (occupant == Occupant::Directory) {
      Tree().MakeDir(std::string("WORK/") + name);
    } else {
      Tree().Write(std::string("WORK/") + name, Content(occupant, application));
    }
  }
  std::unique_ptr<Application> app = Edited(application.c_str());
  std::string written;
  ASSERT_EQ(Write(*app, written), kOk) << Msgs().Buffer().Text();
  EXPECT_EQ(written, std::string("C:\\WORK\\") + c.expected);
  EXPECT_EQ(Tree().Read(std::string("WORK/") + c.application), kGameFile);
  for (const auto& [name, occupant] : c.existing) {
    // The expected file is left out because it may be an earlier recovery file that was rightly
    // replaced. Everything else must read exactly as it was laid down.
    if (occupant != Occupant::Directory && std::string(name) != c.expected) {
      EXPECT_EQ(Tree().Read(std::string("WORK/") + name), Content(occupant, application)) << name;
    }
  }
  EXPECT_THAT(Tree().Read(std::string("WORK/") + c.expected), HasSubstr("/Var { NIM TAKE }"));
  // The search has to pass over foreign files, directories and gaps. With GAME.SAV foreign,
  // GAME.SA1 free and GAME.SA2 its own, it must still arrive at GAME.SA2.
  EXPECT_EQ(FindRecoveryFile(Context(), application, kStartup), written);
}

// Names are tried as GAME.SAV, GAME.SA1 to GAME.SA9, then GAME.S10. An earlier recovery file of
// the same application wins over a free name before it, so a second loss does not leave two files.
// The labels become test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakenNames,
    ::testing::Values(
        TakenCase{"ForeignFile", "GAME.APP", {{"GAME.SAV", Occupant::Foreign}}, "GAME.SA1"},
        TakenCase{"ForeignFileAndDirectory",
                  "GAME.APP",
                  {{"GAME.SAV", Occupant::Foreign}, {"GAME.SA1", Occupant::Directory}},
                  "GAME.SA2"},
        TakenCase{"AnotherApplicationsRecovery", "GAME.APP", {{"GAME.SAV", Occupant::OtherRecovery}}, "GAME.SA1"},
        TakenCase{"EarlierRecovery", "GAME.APP", {{"GAME.SAV", Occupant::OwnRecovery}}, "GAME.SAV"},
        TakenCase{"EarlierRecoveryFurtherOn",
                  "GAME.APP",
                  {{"GAME.SAV", Occupant::Foreign}, {"GAME.SA2", Occupant::OwnRecovery}},
                  "GAME.SA2"},
        TakenCase{"TenthName",
                  "GAME.APP",
                  {{"GAME.SAV", Occupant::Foreign},
                   {"GAME.SA1", Occupant::Foreign},
                   {"GAME.SA2", Occupant::Foreign},
                   {"GAME.SA3", Occupant::Foreign},
                   {"GAME.SA4", Occupant::Foreign},
                   {"GAME.SA5", Occupant::Foreign},
                   {"GAME.SA6", Occupant::Foreign},
                   {"GAME.SA7", Occupant::Foreign},
                   {"GAME.SA8", Occupant::Foreign},
                   {"GAME.SA9", Occupant::Foreign}},
                  "GAME.S10"},
        TakenCase{"TheApplicationItself", "GAME.SAV", {}, "GAME.SA1"},
        TakenCase{"NoExtension", "GAME", {}, "GAME.SAV"}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(RecoveryFileTest, EveryNameTakenIsAnErrorAndNothingIsWritten) {
  std::vector<std::string> names = {"GAME.SAV"};
  // The number eats into the extension to keep it at three characters: 9 gives GAME.SA9, 10 gives
  // GAME.S10 and 99 gives GAME.S99. With GAME.SAV that makes 100 names.
  for (int i = 1; i < 100; ++i) names.push_back((i < 10 ? "GAME.SA" : "GAME.S") + std::to_string(i));
  for (const std::string& name : names) Tree().Write("WORK/" + name, "taken\r\n");
  std::unique_ptr<Application> app = Edited(kGame);
  std::string written;
  EXPECT_EQ(Write(*app, written), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().LastCode(), msg::kCannotWriteFile);
  // The message names the first candidate, not the last one tried, and adds the reason.
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot write to file C:\\WORK\\GAME.SAV; every recovery file name is taken");
  EXPECT_EQ(written, "");
  for (const std::string& name : names) EXPECT_EQ(Tree().Read("WORK/" + name), "taken\r\n") << name;
  EXPECT_EQ(FindRecoveryFile(Context(), kGame, kStartup), std::nullopt);
}

TEST_F(RecoveryFileTest, AMissingDirectoryIsAWriteError) {
  // GONE is never created, so no candidate name can work. The message then lacks the clause about
  // taken names, which keeps the two failures apart.
  std::unique_ptr<Application> app = Edited("C:\\GONE\\GAME.APP");
  std::string written;
  EXPECT_EQ(Write(*app, written), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot write to file C:\\GONE\\GAME.SAV");
  EXPECT_EQ(written, "");
}

TEST_F(RecoveryFileTest, OnlyAGenuineRecoveryFileOfThisApplicationIsFound) {
  struct Case {
    const char* what;
    std::string content;
    bool found;
  };
  // Each case overwrites the same GAME.SAV, so the content alone decides the result. The owner is
  // compared without regard to case, and both opening lines must stand at the very start.
  for (const Case& c : std::vector<Case>{
           {"this application's", RecoveryOpening(kGame), true},
           {"named in other case", RecoveryOpening("c:\\work\\game.app"), true},
           {"another application's", RecoveryOpening("C:\\WORK\\GAME.XYZ"), false},
           {"an application file", kGameFile, false},
           {"title only", "// Vexon Jovix Recovery File\r\n", false},
           {"title not first", "//\r\n" + RecoveryOpening(kGame), false},
           {"empty", "", false},
       }) {
    Tree().Write("WORK/GAME.SAV", c.content);
    EXPECT_EQ(FindRecoveryFile(Context(), kGame, kStartup).has_value(), c.found) << c.what;
  }
  // The application as Open may name it, relative to the current directory.
  Tree().Write("WORK/GAME.SAV", RecoveryOpening(kGame));
  // The bare name game.app has to be resolved against this directory before it is compared with
  // the full path in the owner line.
  ASSERT_EQ(Fs().ChangeDirectory("C:\\WORK"), platform::DosStatus::Ok);
  EXPECT_EQ(FindRecoveryFile(Context(), "game.app", kStartup), "C:\\WORK\\GAME.SAV");
}

TEST_F(RecoveryFileTest, RemoveDeletesOnlyARecoveryFileOfThisApplication) {
  Tree().Write("WORK/GAME.SAV", RecoveryOpening(kGame) + "/Var A\r\n1\r\n");
  Tree().Write("WORK/GAME.SA1", "my own notes\r\n");
  Tree().Write("WORK/OTHER.SAV", RecoveryOpening("C:\\WORK\\OTHER.APP"));
  // The owner line is checked before anything is deleted: first a file that is no recovery file,
  // then a genuine one of another application. Both are refused with a message and must still
  // exist afterwards.
  EXPECT_EQ(RemoveRecoveryFile(Context(), "C:\\WORK\\GAME.SA1", kGame), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().Text(), "Cannot remove file C:\\WORK\\GAME.SA1");
  EXPECT_EQ(RemoveRecoveryFile(Context(), "C:\\WORK\\OTHER.SAV", kGame), kMessageFormatted);
  EXPECT_EQ(RemoveRecoveryFile(Context(), "C:\\WORK\\GAME.SAV", kGame), kOk);
  EXPECT_FALSE(Tree().Exists("WORK/GAME.SAV"));
  EXPECT_TRUE(Tree().Exists("WORK/GAME.SA1"));
  EXPECT_TRUE(Tree().Exists("WORK/OTHER.SAV"));
  EXPECT_EQ(FindRecoveryFile(Context(), kGame, kStartup), std::nullopt);
}

TEST_F(RecoveryFileTest, AnUnreadableRecoveryFileIsReportedAndTheCallersApplicationKept) {
  // The opening is valid, so the file is accepted as this application's and the failure comes from
  // its body, at the angle mode.
  Tree().Write("WORK/GAME.SAV", RecoveryOpening(kGame) + "/Angle Sideways\r\n");
  std::unique_ptr<Application> current = Edited(kGame);
  // The raw pointer is kept for comparison only; current still owns the object. An unchanged
  // address shows that the caller's application was not replaced by a half-read one.
  Application* before = current.get();
  EXPECT_EQ(ReadRecoveryFile(Context(), "C:\\WORK\\GAME.SAV", kGame, current), kMessageFormatted);
  EXPECT_EQ(Msgs().Buffer().LastCode(), msg::kInvalidAngle);
  EXPECT_EQ(current.get(), before);
}

}  // namespace
}  // namespace jov::testing
