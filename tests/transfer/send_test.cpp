/*
 * Drives whole sends and directory set-ups against the fixture's fake Kermit and checks the
 * command script written, the working files, the result and the changed marks. A test fills the
 * application, sets the canned log and any hook, and then calls the send; the fake records the
 * script and writes the log, from which the code under test works out success or the failing
 * variable. Working files are deleted when a run ends normally, so their contents have to be read
 * by the hook while the fake is running. A few tests at the end call the file writer, the
 * error-text reader and the naming helpers directly.
 */
#include "transfer/send.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "transfer/command_file.h"
#include "transfer/transfer_log.h"
#include "transfer/working_files.h"
#include "transfer_fixture.h"

namespace jov {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class SendTest : public testing::TransferFixture {
 protected:
  // Stores the lines in a new variable and sets lineCount by hand, since the send set depends on
  // it: a variable without lines is not collected. EXPECT is used because gtest's ASSERT macros
  // cannot be used in a function that returns a value.
  Variable* Add(std::string_view path, std::vector<std::string> lines) {
    Variable* v = app_.NewVariable(path);
    for (const std::string& line : lines) EXPECT_EQ(v->text.AppendLine(line), kOk);
    v->lineCount = static_cast<int32_t>(lines.size());
    return v;
  }
  // A linked variable holds the name of a file as its single text line, and that file is sent
  // instead of the text.
  Variable* Link(std::string_view path, std::string file) {
    Variable* v = Add(path, {std::move(file)});
    v->linked = 1;
    return v;
  }
  // The set is collected with the same kind that is passed to SendSet, as a send does. Set
  // logLines_, kermitResult_ and duringKermit_ before calling this, because the fake reads them
  // during the call.
  ErrorCode Send(SendSetKind kind = SendSetKind::All) {
    return SendSet(context_, app_, CollectSendSet(app_, kind), kind, result_);
  }
  // The lines a script holds from `first` on (the setup block is 8 lines).
  std::vector<std::string> From(size_t first) const {
    // The min keeps a script that is too short from moving the iterator past the end; the result
    // is then empty and the comparison fails with a readable message.
    return {commandLines_.begin() + static_cast<long>(std::min(first, commandLines_.size())), commandLines_.end()};
  }

  Application app_{"C:\\WORK\\PROG.APP"};
  SendResult result_;
};

// The full script for one plain and one directory variable, with script paths shown as C:\TMP.
// After each variable an "xFeRi n" line is echoed, which the log reader uses to tell how far the
// send got; "xFeRs" marks the end. "goto End" keeps a good run out of the error block, which
// fetches the calculator's message and then cleans up. The number after C$ is the length of the
// path that follows: "{ HOME D B }" has 12 characters.
const std::vector<std::string> kExample = {
    "echo \\13\\10xFeR set up PC communication\\13\\10",
    "set display serial",
    "set port 1",
    "set baud 9600",
    "set parity None",
    "set block-check 3",
    "set send pause 20",
    "set send timeout 5",
    "echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
    "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF",
    "if failure goto Error",
    "echo \\13\\10xFeR send utility to change to variable directory\\13\\10",
    "send C:\\JOV\\GTOSDIR.XFU xFgD",
    "if failure goto Error",
    "echo \\13\\10xFeR change to installation directory\\13\\10",
    "remote host HOME xFxD DUP 'xFiD' STO EVAL",
    "if failure goto Error",
    "echo \\13\\10xFeR send variable\\13\\10",
    "send C:\\TMP\\PROG.001 A",
    "if failure goto Error",
    "echo \\13\\10xFeRi 1\\13\\10",
    "echo \\13\\10xFeR change to variable directory\\13\\10",
    "remote host C$ 12 { HOME D B } xFgD",
    "if failure goto Error",
    "echo \\13\\10xFeR send variable\\13\\10",
    "send C:\\TMP\\PROG.002 B",
    "if failure goto Error",
    "echo \\13\\10xFeRi 2\\13\\10",
    "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
    "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
    "echo \\13\\10xFeRs\\13\\10",
    "goto End",
    ":Error",
    "echo \\13\\10xFeR get Vexon Kermit error message\\13\\10",
    "remote host KERRM HOME 'xFkE' STO",
    "get",
    "xFkE",
    "C:\\TMP\\PROG.ERR",
    "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
    "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
    ":End",
};

TEST_F(SendTest, SendAllWritesTheExampleScriptLineForLine) {
  Add("A", {"1 2 +"});
  // The bytes AE and AF must come out as the digraphs \<< and \>> in the file that is sent, as the
  // check on file2 shows.
  Add("{ HOME D B }", {"\xAE 'X' STO \xAF"});
  std::string file1, file2;
  // The hook runs inside the fake Kermit, the only moment when the variable files exist; after
  // Send returns they have been deleted.
  duringKermit_ = [&] {
    file1 = testing::ReadHostFile(ScriptFile("PROG.001"));
    file2 = testing::ReadHostFile(ScriptFile("PROG.002"));
  };
  logLines_ = {"xFeRi 1", "xFeRi 2", "xFeRs"};
  EXPECT_EQ(Send(), kOk);
  EXPECT_THAT(commandLines_, ElementsAreArray(kExample));
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\PROG.SAX");
  EXPECT_EQ(file1, "%%VX: T(3)A(D)F(.);\r\n1 2 +\r\n");
  EXPECT_EQ(file2, "%%VX: T(3)A(D)F(.);\r\n\\<< 'X' STO \\>>\r\n");
  // Every working file is gone afterwards.
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
  // The final xFeRs confirms the whole set, so no variable keeps its changed mark.
  for (Variable* v = app_.First(); v; v = v->Next()) EXPECT_EQ(v->changed, 0);
}

TEST_F(SendTest, EnhancedTransferCallsTheLibraryInstead) {
  context_.enhancedTransfer = true;
  Add("A", {"1"});
  Add("{ HOME D B }", {"2"});
  EXPECT_EQ(Send(), kOk);
  std::vector<std::string> expected = kExample;
  // Index 22 is the directory change before B. Only this line and the two at 11 and 12 differ from
  // the normal script, because a library on the calculator takes the place of the utility that
  // would be sent.
  expected[22] = "remote host C$ 12 { HOME D B } xFigSd";
  // The library is looked for where the utility would have been sent.
  expected[11] = "echo \\13\\10xFeR find transfer utilities library JOVXFER\\13\\10";
  expected[12] = "remote host IF { xFigSd } 1 GET TYPE 14 == NOT THEN \"JOVXFER not present\" DOERR END";
  EXPECT_THAT(commandLines_, ElementsAreArray(expected));
}

TEST_F(SendTest, PlainNamesGoIntoTheCurrentDirectoryWithoutUtilities) {
  Add("A", {"1"});
  Add("B", {"2"});
  EXPECT_EQ(Send(), kOk);
  // With no directory in any path and no installation directory, no utility is sent and no
  // directory is changed. The save line has to return to where the user was: DUP keeps a second
  // copy of the path while HOME is current, and the closing EVAL goes back to it.
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                   "remote host 3 TRANSIO PATH DUP HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF EVAL",
                                   "if failure goto Error", "echo \\13\\10xFeR send variable\\13\\10",
                                   "send C:\\TMP\\PROG.001 A", "if failure goto Error", "echo \\13\\10xFeRi 1\\13\\10",
                                   "echo \\13\\10xFeR send variable\\13\\10", "send C:\\TMP\\PROG.002 B",
                                   "if failure goto Error", "echo \\13\\10xFeRi 2\\13\\10",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
                                   "echo \\13\\10xFeRs\\13\\10", "goto End", ":Error",
                                   "echo \\13\\10xFeR get Vexon Kermit error message\\13\\10",
                                   "remote host KERRM HOME 'xFkE' STO", "get", "xFkE", "C:\\TMP\\PROG.ERR",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
                                   ":End"));
}

TEST_F(SendTest, InstallationDirectoryLinkCommandsAfterSendAndFinish) {
  // This option adds the "finish" command, which must appear on both ways out of the script, after
  // the clean-up. The commands from autoExec stand on the successful way only.
  context_.commandOption = true;
  app_.installDir = "{ HOME GAMES }";
  app_.autoExec = "'PRG' EVAL";
  app_.angleMode = kAngleGrads;
  app_.fractionMark = kFractionComma;
  Add("A", {"1,5"});
  // No such file is created in this test and the send still succeeds; a link without a blank in
  // its name goes into the script as written.
  Link("{ HOME GAMES LIB X }", "C:\\WORK\\X.VAR");
  std::string file1;
  duringKermit_ = [&] { file1 = testing::ReadHostFile(ScriptFile("PROG.001")); };
  EXPECT_EQ(Send(), kOk);
  // Angle mode and fraction mark go into the header line: G for grads and a comma, where the
  // defaults give D and a point.
  EXPECT_EQ(file1, "%%VX: T(3)A(G)F(,);\r\n1,5\r\n");
  // The plain variable A is sent right after the change to the installation directory. X then gets
  // its own change with the full path, is sent straight from its linked file, and counts as number
  // 2 like any other variable.
  EXPECT_THAT(From(11), ElementsAre("echo \\13\\10xFeR send utility to change to variable directory\\13\\10",
                                    "send C:\\JOV\\GTOSDIR.XFU xFgD", "if failure goto Error",
                                    "echo \\13\\10xFeR send utility to change to install directory\\13\\10",
                                    "send C:\\JOV\\GTOSIDIR.XFU xFgI", "if failure goto Error",
                                    "echo \\13\\10xFeR change to installation directory\\13\\10",
                                    "remote host C$ 14 { HOME GAMES } xFgI", "if failure goto Error",
                                    "echo \\13\\10xFeR send variable\\13\\10", "send C:\\TMP\\PROG.001 A",
                                    "if failure goto Error", "echo \\13\\10xFeRi 1\\13\\10",
                                    "echo \\13\\10xFeR change to variable directory\\13\\10",
                                    "remote host C$ 20 { HOME GAMES LIB X } xFgD", "if failure goto Error",
                                    "echo \\13\\10xFeR send linked file\\13\\10", "send C:\\WORK\\X.VAR X",
                                    "if failure goto Error", "echo \\13\\10xFeRi 2\\13\\10",
                                    "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                    "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
                                    "echo \\13\\10xFeR execute Vexon Commands After Send\\13\\10",
                                    "remote host 'PRG' EVAL",
                                    "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10", "finish",
                                    "echo \\13\\10xFeRs\\13\\10", "goto End", ":Error",
                                    "echo \\13\\10xFeR get Vexon Kermit error message\\13\\10",
                                    "remote host KERRM HOME 'xFkE' STO", "get", "xFkE", "C:\\TMP\\PROG.ERR",
                                    "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                    "remote host HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL",
                                    "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10", "finish", ":End"));
  // Here the save line has no DUP and no closing EVAL, since a later command changes to the
  // installation directory anyway.
  EXPECT_EQ(commandLines_[9], "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF");
}

TEST_F(SendTest, ChangesDirectoryOncePerRunOfEqualDirectories) {
  Add("{ HOME A P }", {"1"});
  Add("{ HOME A Q }", {"2"});
  Add("{ HOME A R }", {"3"});
  Add("{ HOME B S }", {"4"});
  Add("T", {"5"});
  EXPECT_EQ(Send(), kOk);
  std::vector<std::string> changes;
  // Both conditions are needed: the clean-up line also names xFgD but starts with "remote host
  // HOME", and the line that sends the utility starts with "send". Five variables give two
  // changes, one for the three in A and one for S.
  for (const std::string& line : commandLines_)
    if (line.find("xFgD") != std::string::npos && line.starts_with("remote host C$")) changes.push_back(line);
  // Plain names sort first; T's directory part is none, which differs from
  // the initial none only after a directory was written.
  EXPECT_THAT(changes, ElementsAre("remote host C$ 12 { HOME A P } xFgD", "remote host C$ 12 { HOME B S } xFgD"));
}

TEST_F(SendTest, AFailureConfirmsOnlyTheVariablesBeforeIt) {
  for (const char* name : {"V1", "V2", "V3", "V4", "V5"}) Add(name, {"1"});
  // Clearing the marks first proves that the ones found afterwards were set by the send itself and
  // are not left over from creating the variables.
  for (Variable* v = app_.First(); v; v = v->Next()) v->changed = 0;
  // The last confirmation is number 2, so the third variable is the one that failed. The text
  // after "Error " in the log becomes the Kermit message shown to the user.
  logLines_ = {"xFeRi 1", "xFeRi 2", "xFeR send variable", "Error Undefined Name"};
  // kMessageFormatted means that the text to show is already in the message buffer, which is why
  // the buffer is checked next.
  EXPECT_EQ(Send(), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot send variable;\nKermit error message: Undefined Name");
  ASSERT_NE(result_.failed, nullptr);
  EXPECT_EQ(result_.failed->path, "V3");
  std::vector<int> changed;
  for (Variable* v = app_.First(); v; v = v->Next()) changed.push_back(v->changed);
  // Send All marked them all first; only the confirmed ones are cleared.
  EXPECT_THAT(changed, ElementsAre(0, 0, 1, 1, 1));
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

TEST_F(SendTest, SendChangedSendsOnlyTheChangedOnesAndLeavesTheOthers) {
  Add("A", {"1"})->changed = 0;
  Add("B", {"2"});
  // A new variable counts as changed, but this one has no lines, so it is not collected and keeps
  // its mark. A is left out because it is unchanged, which makes B the only member of the set.
  Add("C", {});
  EXPECT_EQ(CollectSendSet(app_, SendSetKind::Changed).size(), 1u);
  // The numbers count places in the send set, not in the application: "xFeRi 1" stands for B here.
  logLines_ = {"xFeRi 1", "xFeRs"};
  EXPECT_EQ(Send(SendSetKind::Changed), kOk);
  EXPECT_EQ(app_.FindVariable("A")->changed, 0);
  EXPECT_EQ(app_.FindVariable("B")->changed, 0);
  EXPECT_EQ(app_.FindVariable("C")->changed, 1);
}

TEST_F(SendTest, InvalidSyntaxBringsTheRejectedText) {
  Add("A", {"1"});
  Add("B", {"\xAE 1 2 + ))) \xAF"});
  logLines_ = {"xFeRi 1", "xFeR send variable", "Error Invalid Syntax"};
  duringKermit_ = [&] {
    // What the calculator's KERRM holds, as the get of xFkE stores it.
    testing::WriteHostFile(ScriptFile("PROG.ERR"), "%%VX: T(3)A(D)F(.);\r\n\"Invalid Syntax\r\n\\|>))) \\>>\"\r\n");
  };
  EXPECT_EQ(Send(), msg::kInvalidSyntax);
  ASSERT_NE(result_.failed, nullptr);
  EXPECT_EQ(result_.failed->path, "B");
  // The text begins after the \|> marker and loses its closing quote, and \>> is turned back into
  // the byte AF. A syntax error has its own code, so the caller can use this text to find the
  // place in the variable.
  EXPECT_EQ(result_.errorText, "))) \xAF");
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

TEST_F(SendTest, KermitThatDoesNotStartLeavesNoWorkingFile) {
  Add("A", {"1"});
  // The fake returns this code before writing a log, so the send has to clean up with no log to
  // read.
  kermitResult_ = msg::kCannotRunKermit;
  EXPECT_EQ(Send(), msg::kCannotRunKermit);
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

// The temporary directory is where the user's files are (TMP unset): an
// application named like a working file and a linked file named like
// another stay as they were, and the script's own directory is private.
TEST_F(SendTest, WorkingFilesNeverMeetTheUsersFiles) {
  // The base name PROG is the same as that of the working files, so the first variable's file
  // would be named like this application file if both were in one directory.
  app_.filePath = "C:\\TMP\\PROG.001";
  testing::WriteHostFile(Host("TMP/PROG.001"), "/Var A\r\n1\r\n");
  testing::WriteHostFile(Host("TMP/PROG.002"), "%%VX: T(3)A(D)F(.);\r\n{ linked }\r\n");
  testing::WriteHostFile(Host("TMP/PROG.LOG"), "the user's log");
  Add("A", {"1"});
  Link("B", "C:\\TMP\\PROG.002");
  std::filesystem::perms mode{};
  std::string sentFirst;
  duringKermit_ = [&] {
    // An empty name gives the script's directory itself. Its mode is read while it exists and must
    // be exactly owner-only.
    mode = std::filesystem::status(ScriptFile("")).permissions();
    sentFirst = testing::ReadHostFile(ScriptFile("PROG.001"));
  };
  logLines_ = {"xFeRi 1", "xFeRi 2", "xFeRs"};
  EXPECT_EQ(Send(), kOk);
  EXPECT_THAT(scriptDirectory_, ::testing::MatchesRegex("C:\\\\TMP\\\\JVX[0-9]{5}"));
  EXPECT_EQ(mode, std::filesystem::perms::owner_all);
  // The file sent holds the variable's text and not the "/Var A" content of the user's file with
  // the same name.
  EXPECT_EQ(sentFirst, "%%VX: T(3)A(D)F(.);\r\n1\r\n");
  EXPECT_THAT(commandLines_, ::testing::Contains("send C:\\TMP\\PROG.002 B"));
  EXPECT_EQ(testing::ReadHostFile(Host("TMP/PROG.001")), "/Var A\r\n1\r\n");
  EXPECT_EQ(testing::ReadHostFile(Host("TMP/PROG.002")), "%%VX: T(3)A(D)F(.);\r\n{ linked }\r\n");
  EXPECT_EQ(testing::ReadHostFile(Host("TMP/PROG.LOG")), "the user's log");
  // The substr drops "C:\" because Host expects a path below the mapped drive.
  EXPECT_FALSE(std::filesystem::exists(Host(scriptDirectory_.substr(3))));
}

// A script that could not run keeps its directory with the command file,
// and the next script makes a directory of its own beside it.
TEST_F(SendTest, AKeptScriptDirectoryIsPassedOver) {
  Add("A", {"1"});
  // The path comes to 79 characters, too long for a directory command, so writing the script stops
  // before Kermit is started.
  app_.installDir = "{ HOME " + std::string(70, 'D') + " }";
  EXPECT_EQ(Send(), msg::kVariablePathTooLong);
  app_.installDir.reset();
  EXPECT_EQ(Send(), kOk);
  size_t directories = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Host("TMP"))) {
    ++directories;
    // scriptDirectory_ is set only when the fake runs, so it names the second send's directory.
    // That one was removed after its success, and the single directory left must be the one kept
    // from the first.
    EXPECT_NE(entry.path(), Host(scriptDirectory_.substr(3)));
    EXPECT_TRUE(std::filesystem::exists(entry.path() / "PROG.SAX"));
  }
  EXPECT_EQ(directories, 1u);
}

// A link written with a host name that holds a blank is sent by the file's
// DOS name, relative or absolute; one that names no file stops the send.
TEST_F(SendTest, LinkedFilesWithBlanksInTheirNamesAreSentByTheirDosNames) {
  testing::WriteHostFile(Host("WORK/my notes.txt"), "%%VX: T(3)A(D)F(.);\r\n1\r\n");
  // The relative link of A is resolved against the current directory, so this has to come before
  // the send.
  ASSERT_EQ(fs_->ChangeDirectory("C:\\WORK"), platform::DosStatus::Ok);
  const std::optional<std::string> dosName = fs_->DosPathOfHost(Host("WORK/my notes.txt").string());
  ASSERT_TRUE(dosName.has_value());
  // A blank would split the argument of the script's send command in two, so the DOS name must not
  // have one.
  EXPECT_EQ(dosName->find(' '), std::string::npos);
  Link("A", "my notes.txt");
  Link("B", Host("WORK/my notes.txt").string());
  Link("C", "C:\\WORK\\my notes.txt");
  // The relative name, the host path and the DOS path all lead to one file, so the same DOS name
  // is expected in all three send lines.
  EXPECT_EQ(Send(), kOk);
  for (const char* name : {"A", "B", "C"})
    EXPECT_THAT(commandLines_, ::testing::Contains("send " + *dosName + " " + name)) << name;

  Link("D", "no such notes.txt");
  // The first send has already counted a run; the reset lets the check below show that the missing
  // file stopped the second one before Kermit was started.
  kermitRuns_ = 0;
  EXPECT_EQ(Send(), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot open file no such notes.txt");
  EXPECT_EQ(kermitRuns_, 0);
}

TEST_F(SendTest, TooLongAPathStopsBeforeAnythingRuns) {
  app_.installDir = "{ HOME " + std::string(70, 'D') + " }";
  Add("A", {"1"});
  EXPECT_EQ(Send(), msg::kVariablePathTooLong);
  EXPECT_EQ(kermitRuns_, 0);
}

TEST_F(SendTest, VariableFileJoinsCutLines) {
  PackedText text;
  // The backslash at the end marks a line cut by the editor: it is dropped and the next line is
  // joined on without a break. The doubled backslash inside the quoted string further down is no
  // such mark and stays as it is, as does the comment.
  ASSERT_EQ(text.AppendLine("'A very long line that the editor cut\\"), kOk);
  ASSERT_EQ(text.AppendLine(" and continued' \x1A X"), kOk);
  ASSERT_EQ(text.AppendLine("\"a \\\\ b\" @ comment"), kOk);
  ASSERT_EQ(WriteVariableFile(*fs_, messages_, "C:\\TMP\\V.001", kAngleRadians, kFractionPoint, text), kOk);
  EXPECT_EQ(testing::ReadHostFile(Host("TMP/V.001")),
            "%%VX: T(3)A(R)F(.);\r\n'A very long line that the editor cut and continued' \\-> X\r\n"
            "\"a \\\\ b\" @ comment\r\n");
}

TEST_F(SendTest, ErrorTextRules) {
  struct Case {
    std::string file;
    std::string text;
  };
  const Case cases[] = {
      {"%%VX: T(3)A(D)F(.);\r\n\"Invalid Syntax\r\n\\|>1 2 \\<<\"\r\n", "1 2 \xAE"},
      {"\"Invalid Syntax\r\nno marker here\"\r\n", ""},
      {"\\|>quoted\"   \r\n", "quoted"},
      {"\"\\|>\"twice\"\r\n", "\"twice"},
      {"\\|>" + std::string(120, 'x') + "\r\n", std::string(99, 'x')},
      {"\"Invalid Syntax\r\n\\|>'A@B'\"\r\n", "'A\\064B'"},
      // The text keeps a leading blank and a calculator character at its end.
      {"\\|> 'X' \\->\r\n", " 'X' \x1A"},
  };
  for (const Case& c : cases) {
    testing::WriteHostFile(Host("TMP/E.ERR"), c.file);
    std::string text;
    EXPECT_EQ(ReadErrorText(context_, "C:\\TMP\\E.ERR", text), kOk);
    EXPECT_EQ(text, c.text) << c.file;
  }
}

class SetUpDirectoriesTest : public SendTest {
 protected:
  // Stores the way existing variables are handled in the settings, which the set-up reads, and
  // then runs it on a freshly collected set. retries_ receives the number of Kermit retries found
  // in the log.
  ErrorCode SetUp(int16_t manage, SendSetKind kind = SendSetKind::All) {
    settings_.SetValue(SettingId::VarManage, manage);
    return SetUpDirectories(context_, app_, CollectSendSet(app_, kind), kind, retries_);
  }
  int16_t retries_ = 0;
};

TEST_F(SetUpDirectoriesTest, ProtectVarsChecksEveryVariable) {
  app_.installDir = "{ HOME APP }";
  Add("A", {"1"});
  Add("{ HOME APP D B }", {"2"});
  // Each "Retry" line in the log counts once, hence the 2 expected below.
  logLines_ = {"Retry .", "Retry .", "xFeRs"};
  EXPECT_EQ(SetUp(kProtectVars), kOk);
  EXPECT_EQ(retries_, 2);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\PROG.DSX");
  // Unlike the send script, this one has no "goto End": a good run echoes xFeRs and falls through
  // the Error label, so the same clean-up serves both cases. Protecting works on whole paths, one
  // command for each variable, and a plain name is put in braces, so "{ A }" is sent with the
  // length 5.
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                   "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF",
                                   "if failure goto Error",
                                   "echo \\13\\10xFeR send utility to set up directories\\13\\10",
                                   "send C:\\JOV\\PROTVARS.XFU xFpV", "if failure goto Error",
                                   "echo \\13\\10xFeR send utility to change to install directory\\13\\10",
                                   "send C:\\JOV\\GTOPIDIR.XFU xFgP", "if failure goto Error",
                                   "echo \\13\\10xFeR change to installation directory\\13\\10",
                                   "remote host C$ 12 { HOME APP } xFgP", "if failure goto Error",
                                   "echo \\13\\10xFeR replace protected variable\\13\\10",
                                   "remote host C$ 5 { A } xFpV", "if failure goto Error",
                                   "echo \\13\\10xFeR replace protected variable\\13\\10",
                                   "remote host C$ 16 { HOME APP D B } xFpV", "if failure goto Error",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFsF STOF xFxD { xFxD xFsF xFpV } PURGE EVAL"));
}

TEST_F(SetUpDirectoriesTest, ClearDirsClearsEachDirectoryOnceInEnhancedTransfer) {
  context_.enhancedTransfer = true;
  Add("A", {"1"});
  Add("{ HOME X P }", {"1"});
  Add("{ HOME X Q }", {"1"});
  Add("{ HOME Y R }", {"1"});
  EXPECT_EQ(SetUp(kClearDirs), kOk);
  // P and Q share { HOME X }, which is cleared once, and A has no directory and adds nothing. The
  // last name is dropped from each path before it is sent, which leaves "{ HOME X }" with 10
  // characters.
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                   "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF",
                                   "if failure goto Error", "echo \\13\\10xFeR find transfer utilities library JOVXFER\\13\\10",
                          "remote host IF { xFicD } 1 GET TYPE 14 == NOT THEN \"JOVXFER not present\" DOERR END",
                          "if failure goto Error", 
                                   "echo \\13\\10xFeR change to installation directory\\13\\10",
                                   "remote host HOME xFxD EVAL", "if failure goto Error",
                                   "echo \\13\\10xFeR clear application subdirectory\\13\\10",
                                   "remote host C$ 10 { HOME X } xFicD", "if failure goto Error",
                                   "echo \\13\\10xFeR clear application subdirectory\\13\\10",
                                   "remote host C$ 10 { HOME Y } xFicD", "if failure goto Error",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFcD } PURGE EVAL"));
}

TEST_F(SetUpDirectoriesTest, ClearDirsWithInstallDirAndOnlyForSendAll) {
  app_.installDir = "{ HOME APP }";
  Add("{ HOME APP D B }", {"1"});
  EXPECT_EQ(SetUp(kClearDirs), kOk);
  // The nine lines after the save block: without the library both utilities are sent first, and
  // only then is the installation directory entered.
  EXPECT_THAT(std::vector<std::string>(commandLines_.begin() + 11, commandLines_.begin() + 20),
              ElementsAre("echo \\13\\10xFeR send utility to set up directories\\13\\10",
                          "send C:\\JOV\\CLRDIRS.XFU xFcD", "if failure goto Error",
                          "echo \\13\\10xFeR send utility to change to install directory\\13\\10",
                          "send C:\\JOV\\GTOSIDIR.XFU xFgI", "if failure goto Error",
                          "echo \\13\\10xFeR change to installation directory\\13\\10",
                          "remote host C$ 12 { HOME APP } xFgI", "if failure goto Error"));
  kermitRuns_ = 0;
  // Clearing applies to Send All only, and plain replacing needs no preparation; both return kOk
  // without starting Kermit.
  EXPECT_EQ(SetUp(kClearDirs, SendSetKind::Changed), kOk);
  EXPECT_EQ(SetUp(kReplaceVars), kOk);
  EXPECT_EQ(kermitRuns_, 0);
}

TEST(WorkingFileNames, FromTheTemporaryDirectoryAndTheBase) {
  EXPECT_EQ(MakeTransferFileName("C:\\TMP", "C:\\WORK\\PROG.APP", "SAX"), "C:\\TMP\\PROG.SAX");
  // The drive and directory of the application file are dropped and only its base name is kept. A
  // temporary directory of just "C:" still gets its backslash.
  EXPECT_EQ(MakeTransferFileName("C:", "D:GAME.APP", "LOG"), "C:\\GAME.LOG");
  EXPECT_EQ(MakeTransferFileName("C:\\TMP", "BACKUP", "BPX"), "C:\\TMP\\BACKUP.BPX");
  EXPECT_EQ(VariableFileExtension(1), "001");
  EXPECT_EQ(VariableFileExtension(999), "999");
  // Three digits end at 999, and then a letter leads. The last place counts 0 to 9 and A to Z, so
  // 1035 - 1000 = 35 gives Z and 1036 carries into the middle place.
  EXPECT_EQ(VariableFileExtension(1000), "A00");
  EXPECT_EQ(VariableFileExtension(1035), "A0Z");
  EXPECT_EQ(VariableFileExtension(1036), "A10");
  EXPECT_EQ(VariableFileExtension(kMaxVariableFiles), "Z9Z");
}

}  // namespace
}  // namespace jov
