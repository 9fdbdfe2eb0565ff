// The scripts of the operations beside the send, run against a scripted
// Kermit program, and what each makes of the files it leaves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "transfer/backup.h"
#include "transfer/file_transfer.h"
#include "transfer/get_variable.h"
#include "transfer/immediate.h"
#include "transfer/transfer_log.h"
#include "transfer_fixture.h"

namespace jov {
namespace {

using ::testing::ElementsAre;

// Shares what the operation tests need to look at a script and at packed text. The fixture's
// commandLines_ holds the lines of the latest script, so it must be examined before the next
// operation runs. The tests mostly start at index 8, where the first step of the operation itself
// begins.
class OperationsTest : public testing::TransferFixture {
 protected:
  std::vector<std::string> From(size_t first) const {
    // The start is clamped to the size, so a script shorter than expected gives an empty vector
    // and a readable mismatch instead of an iterator past the end.
    return {commandLines_.begin() + static_cast<long>(std::min(first, commandLines_.size())), commandLines_.end()};
  }
  std::vector<std::string> Lines(const PackedText& text) const {
    std::vector<std::string> lines;
    // Each view is copied into a string, so the result stays valid after the packed text is
    // changed or destroyed.
    for (std::string_view line : text) lines.emplace_back(line);
    return lines;
  }

  Application app_{"C:\\WORK\\PROG.APP"};
  int16_t retries_ = 0;
};

// Follows one get from script to stored variable. The number after C$ is the length of the braced
// path behind it: { HOME D X } has 12 characters. The clean-up stands after the :Error label, so a
// run without failure falls through into it as well, and the calculator gets its saved states back
// either way.
TEST_F(OperationsTest, GetVariableScriptAndTheNewVariable) {
  app_.angleMode = kAngleGrads;
  app_.fractionMark = kFractionComma;
  logLines_ = {"xFeR get variable", "Retry .", "xFeRs"};
  duringKermit_ = [&] {
    // The first line is a header and is not stored, which leaves 3 lines. In those, \<< and \>>
    // become the single characters AE and AF in hexadecimal, and the @ inside the string becomes
    // \064, its decimal code.
    testing::WriteHostFile(ScriptFile("PROG.001"), "%%VX: T(3)A(G)F(,);\r\n\\<<\r\n  \"a@b\" 1,5\r\n\\>>\r\n");
  };
  Variable* added = nullptr;
  EXPECT_EQ(GetVariable(context_, app_, "{ HOME D X }", GetMode::Get, added, retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\PROG.GVX");
  EXPECT_THAT(From(8),
              ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                          "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -35 CF -36 SF -17 CF -18 SF -51 SF",
                          "if failure goto Error",
                          "echo \\13\\10xFeR send utility to change to variable directory\\13\\10",
                          "send C:\\JOV\\GTOGDIR.XFU xFgD", "if failure goto Error",
                          "echo \\13\\10xFeR change to installation directory\\13\\10",
                          "remote host HOME xFxD DUP 'xFiD' STO EVAL", "if failure goto Error",
                          "echo \\13\\10xFeR change to directory and find variable\\13\\10",
                          "remote host C$ 12 { HOME D X } xFgD", "if failure goto Error",
                          "echo \\13\\10xFeR get variable\\13\\10", "get", "X", "C:\\TMP\\PROG.001",
                          "if failure goto Error", "echo \\13\\10xFeRs\\13\\10", ":Error",
                          "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                          "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->path, "{ HOME D X }");
  EXPECT_THAT(Lines(added->text), ElementsAre("\xAE", "  \"a\\064b\" 1,5", "\xAF"));
  EXPECT_EQ(added->lineCount, 3);
  // The new variable itself counts as unchanged, while the application that received it is marked
  // as modified.
  EXPECT_EQ(added->changed, 0);
  EXPECT_EQ(app_.modified, 1);
  EXPECT_EQ(retries_, 1);
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

// Grads set flag -18 and radians flag -17, while degrees clear both; a comma as fraction mark sets
// -51. Flags that are not set are cleared explicitly, so the result does not depend on how the
// calculator was left.
TEST_F(OperationsTest, AngleAndFractionLetters) {
  struct Case {
    int16_t angle, mark;
    const char* flags;
  };
  const Case cases[] = {{kAngleDegrees, kFractionPoint, "-17 CF -18 CF -51 CF"},
                        {kAngleRadians, kFractionPoint, "-17 SF -18 CF -51 CF"},
                        {kAngleGrads, kFractionComma, "-17 CF -18 SF -51 SF"}};
  for (const Case& c : cases) {
    Application app("C:\\WORK\\PROG.APP");
    app.angleMode = c.angle;
    app.fractionMark = c.mark;
    // The transfer is made to fail on purpose: the script is recorded before the log is judged, so
    // its mode line can be checked without supplying a result file.
    logLines_ = {"Port Closed"};
    Variable* added = nullptr;
    EXPECT_NE(GetVariable(context_, app, "X", GetMode::Get, added, retries_), kOk);
    EXPECT_EQ(commandLines_[9], "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -35 CF -36 SF " +
                                    std::string(c.flags));
  }
}

// With enhancedTransfer the script checks for the JOVXFER library and uses its commands in place
// of sending a utility file. The variable is looked up as { X }, 5 characters, after the change to
// { HOME APP }.
TEST_F(OperationsTest, UpdateGetsFromTheInstallationDirectoryAsACopy) {
  context_.enhancedTransfer = true;
  app_.installDir = "{ HOME APP }";
  app_.NewVariable("X");
  // X?NEW is already taken, so the copy has to go on to X?NEW1. The existing X is not overwritten
  // by an update.
  app_.NewVariable("X?NEW");
  duringKermit_ = [&] { testing::WriteHostFile(ScriptFile("PROG.001"), "%%VX: T(3)A(D)F(.);\r\n"); };
  Variable* added = nullptr;
  EXPECT_EQ(GetVariable(context_, app_, "X", GetMode::Update, added, retries_), kOk);
  EXPECT_THAT(From(8),
              ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                          "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -35 CF -36 SF -17 CF -18 CF -51 CF",
                          "if failure goto Error", "echo \\13\\10xFeR find transfer utilities library JOVXFER\\13\\10",
                          "remote host IF { xFigGd } 1 GET TYPE 14 == NOT THEN \"JOVXFER not present\" DOERR END",
                          "if failure goto Error", 
                          "echo \\13\\10xFeR change to installation directory\\13\\10",
                          "remote host C$ 12 { HOME APP } xFigGi", "if failure goto Error",
                          "echo \\13\\10xFeR change to directory and find variable\\13\\10",
                          "remote host C$ 5 { X } xFigGd", "if failure goto Error",
                          "echo \\13\\10xFeR get variable\\13\\10", "get", "X", "C:\\TMP\\PROG.001",
                          "if failure goto Error", "echo \\13\\10xFeRs\\13\\10", ":Error",
                          "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                          "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL"));
  ASSERT_NE(added, nullptr);
  // Only the header: a variable with no lines.
  EXPECT_EQ(added->path, "X?NEW1");
  EXPECT_EQ(added->lineCount, 0);
}

// A copy is named by adding ?NEW to the last name of the path, then ?NEW1 to ?NEW9 until one is
// free. That makes ten names in all.
TEST_F(OperationsTest, UpdateCopyNames) {
  for (const char* path : {"X?NEW", "X?NEW1", "{ HOME A X?NEW }"}) app_.NewVariable(path);
  EXPECT_EQ(UpdateCopyPath(app_, "X"), "X?NEW2");
  EXPECT_EQ(UpdateCopyPath(app_, "Y"), "Y?NEW");
  // In this directory just X?NEW is listed, yet the answer is X?NEW2: the X?NEW1 that stands
  // without a directory counts as taken too. Names are thus compared without regard to the
  // directory.
  EXPECT_EQ(UpdateCopyPath(app_, "{ HOME A X }"), "{ HOME A X?NEW2 }");
  // Fills the remaining numbers, so no name is left and the result is nullopt. GetVariable must
  // then stop before the Kermit program is started, or it would fetch data it has no name for.
  for (int n = 2; n <= 9; ++n) app_.NewVariable("X?NEW" + std::to_string(n));
  EXPECT_EQ(UpdateCopyPath(app_, "X"), std::nullopt);
  Variable* added = nullptr;
  EXPECT_EQ(GetVariable(context_, app_, "X", GetMode::Update, added, retries_), kMessageFormatted);
  EXPECT_EQ(kermitRuns_, 0);
}

// A file written before the failure must not be taken for a result. The pointer stays null, the
// application stays empty and the partial file is removed. The message joins the last logged step
// with the text after "Error: ".
TEST_F(OperationsTest, FailedGetLeavesNothingBehind) {
  logLines_ = {"xFeR change to directory and find variable", "Error: Undefined Name"};
  duringKermit_ = [&] { testing::WriteHostFile(ScriptFile("PROG.001"), "partial"); };
  Variable* added = nullptr;
  EXPECT_EQ(GetVariable(context_, app_, "X", GetMode::Get, added, retries_), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(),
            "Cannot change to directory and find variable;\nVexon error message: Undefined Name");
  EXPECT_EQ(added, nullptr);
  EXPECT_EQ(app_.First(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

TEST_F(OperationsTest, ReadTextFileWithAndWithoutHeader) {
  // The 100 characters split into 77 plus a backslash, which fills 78 columns, and the remaining
  // 23. Two short lines and two pieces give the count of 4.
  testing::WriteHostFile(Host("WORK/T.TXT"), "first @ line\r\n/second\r\n" + std::string(100, 'x') + "\r\n");
  PackedText text;
  int32_t count = 0;
  ASSERT_EQ(ReadTextFile(context_, "C:\\WORK\\T.TXT", false, text, count), kOk);
  // Without the header flag the text stays as typed; a long line continues.
  EXPECT_THAT(Lines(text), ElementsAre("first @ line", "/second", std::string(77, 'x') + "\\", std::string(23, 'x')));
  EXPECT_EQ(count, 4);
  // With the flag set the first line is dropped whatever it says, and a leading slash becomes
  // \047, its decimal code. In an application file such a slash starts entries like /Var. The
  // second call replaces the earlier text instead of adding to it.
  ASSERT_EQ(ReadTextFile(context_, "C:\\WORK\\T.TXT", true, text, count), kOk);
  EXPECT_THAT(Lines(text), ElementsAre("\\047second", std::string(77, 'x') + "\\", std::string(23, 'x')));
  testing::WriteHostFile(Host("WORK/EMPTY.TXT"), "");
  EXPECT_EQ(ReadTextFile(context_, "C:\\WORK\\EMPTY.TXT", true, text, count), msg::kInvalidVariableFileData);
  // A file that cannot be opened returns kMessageFormatted, with the path already in the message
  // buffer; bad content returns a message number instead.
  EXPECT_EQ(ReadTextFile(context_, "C:\\WORK\\NONE.TXT", true, text, count), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot open file C:\\WORK\\NONE.TXT");
}

// Adds the state that lasts from one immediate line to the next. Because state_ belongs to the
// fixture, two Execute calls in one test act like consecutive lines of one session, while answer_
// is filled anew by each call.
class ImmediateTest : public OperationsTest {
 protected:
  ErrorCode Execute(std::string_view line) {
    return ExecuteImmediate(context_, state_, app_.filePath, line, answer_, retries_);
  }
  ImmediateState state_;
  PackedText answer_;
};

// The answer is what the log holds between the xFeRi -1 and xFeRs markers, without blank lines and
// indented by two columns. The step line before the first marker does not belong to it.
TEST_F(ImmediateTest, FirstExecutionSetsTheTranslationCode) {
  logLines_ = {"", "xFeR execute Vexon Immediate command line", "", "xFeRi -1", "", "2: 3", "1: \"a\\010b\"", "",
               "", "xFeRs", ""};
  EXPECT_EQ(Execute("1 2 + \"a\\010b\""), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\PROG.IMX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR set Vexon I/O translate code 3\\13\\10",
                                   "remote host 3 TRANSIO",
                                   "echo \\13\\10xFeR execute Vexon Immediate command line\\13\\10",
                                   "echo \\13\\10xFeRi -1\\13\\10", "remote host 1 2 + \"a\\010b\"",
                                   "echo \\13\\10xFeRs\\13\\10"));
  EXPECT_THAT(Lines(answer_), ElementsAre("  2: 3", "  1: \"a\\010b\""));
  EXPECT_FALSE(state_.translationPending);
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));

  // The first success cleared translationPending, so this script begins directly with the execute
  // step and no longer sends 3 TRANSIO. With nothing between the markers the answer has no lines.
  logLines_ = {"xFeRi -1", "xFeRs"};
  EXPECT_EQ(Execute(""), kOk);
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR execute Vexon Immediate command line\\13\\10",
                                   "echo \\13\\10xFeRi -1\\13\\10", "remote host @", "echo \\13\\10xFeRs\\13\\10"));
  EXPECT_EQ(answer_.LineCount(), 0u);
}

// The xFeRs marker after the error shows that the script ran to its end. The error is therefore
// the calculator's reply to the line, not a failed transfer: the call returns kOk and the
// translation code counts as set.
TEST_F(ImmediateTest, ACalculatorErrorIsPartOfTheAnswer) {
  logLines_ = {"xFeR execute Vexon Immediate command line", "xFeRi -1", "Error: Undefined Name", "xFeRs"};
  EXPECT_EQ(Execute("FOO"), kOk);
  EXPECT_THAT(Lines(answer_), ElementsAre("  Error: Undefined Name"));
  EXPECT_FALSE(state_.translationPending);
}

// A noisy line: the packets sent again while the answer came are counted,
// not shown as part of it.
TEST_F(ImmediateTest, RetriesAreNotPartOfTheAnswer) {
  logLines_ = {"xFeRi -1", "Retry .", "2: 3", "Retry .", "1: 4", "Retry .", "xFeRs"};
  EXPECT_EQ(Execute("3 4"), kOk);
  EXPECT_THAT(Lines(answer_), ElementsAre("  2: 3", "  1: 4"));
  EXPECT_EQ(retries_, 3);
}

// The indent follows the tab stops up to 70 columns, so 71 and 80 both give 70. This leaves 8
// columns within the limit of 78, enough for the text and a continuation mark.
TEST_F(ImmediateTest, AnswerFitsTheLineWhateverTheTabStops) {
  logLines_ = {"xFeRi -1", "1: " + std::string(100, '7'), "xFeRs"};
  struct Case {
    int16_t tabStops;
    size_t indent;
  };
  for (const Case c : {Case{2, 2}, Case{70, 70}, Case{71, 70}, Case{80, 70}}) {
    SCOPED_TRACE(c.tabStops);
    settings_.SetValue(SettingId::TabStops, c.tabStops);
    ASSERT_EQ(Execute("X"), kOk);
    std::string joined;
    for (const std::string& line : Lines(answer_)) {
      EXPECT_LE(line.size(), 78u);
      EXPECT_EQ(line.find_first_not_of(' '), c.indent);
      joined += line.substr(c.indent);
    }
    // The answer contains no backslash of its own, so erasing them removes just the continuation
    // marks. The joined pieces must then equal the original line, which shows that no character
    // was lost or doubled at a break.
    std::erase(joined, '\\');
    EXPECT_EQ(joined, "1: " + std::string(100, '7'));
  }
}

// The log stops before xFeRs, so the transfer failed. The flag has to stay set, because it is not
// known that the calculator took the translation code; the next line then sends it again.
TEST_F(ImmediateTest, OtherFailuresAreReturnedAndKeepTheFlag) {
  logLines_ = {"xFeR execute Vexon Immediate command line", "xFeRi -1", "Port Closed"};
  EXPECT_EQ(Execute("1"), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot execute Vexon Immediate command line");
  EXPECT_TRUE(state_.translationPending);
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
  // A log without the marker before the answer.
  logLines_ = {"xFeRs"};
  // The end marker alone is not enough: without xFeRi -1 the start of the answer cannot be found,
  // and the log is rejected as invalid.
  EXPECT_EQ(Execute("1"), msg::kInvalidLogData);
  EXPECT_TRUE(state_.translationPending);
}

TEST_F(OperationsTest, BackUpScripts) {
  // As a command option the script ends the server mode with finish, just before the xFeRs marker.
  context_.commandOption = true;
  EXPECT_EQ(PrepareBackup(context_, true, retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\BACKUP.BPX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR set transfer modes and prepare for utility\\13\\10",
                                   "remote host 3 TRANSIO 'xFbP' PURGE", "if failure goto Error",
                                   "echo \\13\\10xFeR send utility to prepare to back up Vexon\\13\\10",
                                   "send C:\\JOV\\BACKUPWF.XFU xFbP", "if failure goto Error",
                                   "echo \\13\\10xFeR prepare Vexon to be backed up\\13\\10", "remote host xFbP",
                                   "if failure goto Error",
                                   "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10", "finish",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error"));
  // With the library in place no utility is sent, so the command that prepares the calculator
  // moves to index 15. The second argument selects it: true gives xFibFp, false gives xFibP.
  context_.enhancedTransfer = true;
  EXPECT_EQ(PrepareBackup(context_, false, retries_), kOk);
  EXPECT_EQ(commandLines_[12], "remote host IF { xFibP } 1 GET TYPE 14 == NOT THEN \"JOVXFER not present\" DOERR END");
  EXPECT_EQ(commandLines_[15], "remote host xFibP");
  EXPECT_EQ(PrepareBackup(context_, true, retries_), kOk);
  EXPECT_EQ(commandLines_[15], "remote host xFibFp");

  testing::WriteHostFile(Host("WORK/VEX.MEM"), "old backup");
  bool deletedBeforeRun = false;
  // Looks at the target while the program runs: the old backup must already be out of the way, so
  // that the receive writes to a free name.
  duringKermit_ = [&] { deletedBeforeRun = !std::filesystem::exists(Host("WORK/VEX.MEM")); };
  EXPECT_EQ(ReceiveBackup(context_, "C:\\WORK\\VEX.MEM", retries_), kOk);
  EXPECT_TRUE(deletedBeforeRun);
  EXPECT_FALSE(std::filesystem::exists(Host("WORK/JOVMEM00.TMP")));  // the older one went once the new was in
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\BACKUP.BUX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR receive Vexon user memory file\\13\\10",
                                   "receive C:\\WORK\\VEX.MEM", "if failure goto Error",
                                   "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10", "finish",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error"));
}

// There was no older backup here, so after the interruption the target must not exist at all. A
// partial file left under that name could later be restored as if it were complete.
TEST_F(OperationsTest, FailedReceiveLeavesNoPartialBackup) {
  logLines_ = {"xFeR receive Vexon user memory file", "Interrupted"};
  duringKermit_ = [&] { testing::WriteHostFile(Host("WORK/VEX.MEM"), "partial"); };
  EXPECT_EQ(ReceiveBackup(context_, "C:\\WORK\\VEX.MEM", retries_), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot receive Vexon user memory file;\nKermit error message: Interrupted");
  EXPECT_FALSE(std::filesystem::exists(Host("WORK/VEX.MEM")));
  // Interactive: no finish after the receive.
  EXPECT_THAT(From(11), ElementsAre("echo \\13\\10xFeRs\\13\\10", ":Error"));
}

TEST_F(OperationsTest, FailedReceiveKeepsTheOlderBackup) {
  testing::WriteHostFile(Host("WORK/VEX.MEM"), "old backup");
  // JOVMEM00.TMP is occupied by a foreign file, so the old backup has to wait under JOVMEM01.TMP.
  // After the failure it moves back over the partial file, and the foreign file keeps its content.
  testing::WriteHostFile(Host("WORK/JOVMEM00.TMP"), "a file of the user's");
  logLines_ = {"xFeR receive Vexon user memory file", "Interrupted"};
  duringKermit_ = [&] { testing::WriteHostFile(Host("WORK/VEX.MEM"), "partial"); };
  EXPECT_EQ(ReceiveBackup(context_, "C:\\WORK\\VEX.MEM", retries_), kMessageFormatted);
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/VEX.MEM")), "old backup");
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/JOVMEM00.TMP")), "a file of the user's");
  EXPECT_FALSE(std::filesystem::exists(Host("WORK/JOVMEM01.TMP")));

  // A read-only backup is not replaced: nothing runs.
  std::filesystem::permissions(Host("WORK/VEX.MEM"), std::filesystem::perms::owner_read);
  // The hook itself fails the test when it is called, which proves that the refusal comes before
  // the program starts.
  duringKermit_ = [] { ADD_FAILURE() << "the Kermit program ran"; };
  EXPECT_EQ(ReceiveBackup(context_, "C:\\WORK\\VEX.MEM", retries_), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot remove file C:\\WORK\\VEX.MEM");
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/VEX.MEM")), "old backup");
}

// Nothing here sets commandOption, yet the preparing script contains finish, whereas the sending
// script does not. The server mode has to be started again on the calculator between the two.
TEST_F(OperationsTest, RestoreScripts) {
  EXPECT_EQ(PrepareRestore(context_, retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\RESTORE.RPX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR set transfer modes and prepare for utility\\13\\10",
                                   "remote host 3 TRANSIO 'xFrP' PURGE", "if failure goto Error",
                                   "echo \\13\\10xFeR send utility to prepare to restore Vexon\\13\\10",
                                   "send C:\\JOV\\RESTORE.XFU xFrP", "if failure goto Error",
                                   "echo \\13\\10xFeR prepare Vexon to be restored\\13\\10", "remote host xFrP",
                                   "if failure goto Error",
                                   "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10", "finish",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error"));
  EXPECT_EQ(SendBackup(context_, "C:\\WORK\\VEX.MEM", retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\RESTORE.RSX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR send Vexon user memory file\\13\\10",
                                   "send C:\\WORK\\VEX.MEM xFrV", "if failure goto Error",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error"));
}

// A plain name is sent to the current directory: DUP keeps a second copy of the path on the stack,
// and the closing EVAL returns there after the states are saved in HOME. No utility is needed for
// that.
TEST_F(OperationsTest, SendFromFileScripts) {
  EXPECT_EQ(SendFromFile(context_, "PROG", "C:\\WORK\\PROG.VAR", retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\SENDFROM.SFX");
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                   "remote host 3 TRANSIO PATH DUP HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF EVAL",
                                   "if failure goto Error", "echo \\13\\10xFeR send variable\\13\\10",
                                   "send C:\\WORK\\PROG.VAR PROG", "if failure goto Error",
                                   "echo \\13\\10xFeRs\\13\\10", ":Error",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL"));
  EXPECT_EQ(SendFromFile(context_, "{ HOME G P }", "C:\\WORK\\PROG.VAR", retries_), kOk);
  // A path needs the utility that changes directory, and the file is then sent under the last name
  // alone, P. The slice covers the 11 lines from the mode setting to the check after the send.
  EXPECT_THAT(std::vector<std::string>(commandLines_.begin() + 9, commandLines_.begin() + 20),
              ElementsAre("remote host 3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' STO -36 SF",
                          "if failure goto Error",
                          "echo \\13\\10xFeR send utility to change to variable directory\\13\\10",
                          "send C:\\JOV\\GTOSDIR.XFU xFgD", "if failure goto Error",
                          "echo \\13\\10xFeR change to variable directory\\13\\10",
                          "remote host C$ 12 { HOME G P } xFgD", "if failure goto Error",
                          "echo \\13\\10xFeR send variable\\13\\10", "send C:\\WORK\\PROG.VAR P",
                          "if failure goto Error"));
}

// Binary mode sets flag -35 and Ascii clears it, while -36 is set in both. The get takes three
// lines: the command, the name on the calculator and the host file, which is the final target and
// not a temporary file.
TEST_F(OperationsTest, GetToFileScriptsAndFailure) {
  testing::WriteHostFile(Host("WORK/OUT.VAR"), "old");
  EXPECT_EQ(GetToFile(context_, "{ HOME G P }", "C:\\WORK\\OUT.VAR", GetToFileMode::Binary, retries_), kOk);
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\GETTO.GTX");
  // The scripted program writes no file in this run, so the missing target shows that the old one
  // was taken away.
  EXPECT_FALSE(std::filesystem::exists(Host("WORK/OUT.VAR")));
  EXPECT_THAT(From(8), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                   "remote host 3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' STO -35 SF "
                                   "-36 SF",
                                   "if failure goto Error",
                                   "echo \\13\\10xFeR send utility to change to variable directory\\13\\10",
                                   "send C:\\JOV\\GTOGDIR.XFU xFgD", "if failure goto Error",
                                   "echo \\13\\10xFeR change to directory and find variable\\13\\10",
                                   "remote host C$ 12 { HOME G P } xFgD", "if failure goto Error",
                                   "echo \\13\\10xFeR get variable\\13\\10", "get", "P", "C:\\WORK\\OUT.VAR",
                                   "if failure goto Error", "echo \\13\\10xFeRs\\13\\10", ":Error",
                                   "echo \\13\\10xFeR remove utilities and restore transfer states\\13\\10",
                                   "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL"));
  context_.enhancedTransfer = true;
  logLines_ = {"xFeR get variable", "Error Disk full"};
  duringKermit_ = [&] { testing::WriteHostFile(Host("WORK/OUT.VAR"), "part"); };
  EXPECT_EQ(GetToFile(context_, "P", "C:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries_), kMessageFormatted);
  EXPECT_FALSE(std::filesystem::exists(Host("WORK/OUT.VAR")));
  EXPECT_EQ(commandLines_[9],
            "remote host 3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' STO -35 CF -36 SF");
  // The utility is replaced by the library command xFigGd, and the plain name P is sent as a list,
  // { P }, of 5 characters.
  EXPECT_EQ(commandLines_[15], "remote host C$ 5 { P } xFigGd");
}

TEST_F(OperationsTest, GetToFileReplacesAFileOnlyByACompleteOne) {
  // The old file waits beside the target under a free name.
  testing::WriteHostFile(Host("WORK/JOVOLD00.TMP"), "someone's");
  const std::filesystem::path asideHost = Host("WORK/JOVOLD01.TMP");
  // Both outcomes start from the same old file. After a failure the partial file gives way to the
  // old content; after success the new content stays. In either case the name used for waiting
  // must be free again at the end.
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failed" : "complete");
    testing::WriteHostFile(Host("WORK/OUT.VAR"), "old");
    logLines_ = fails ? std::vector<std::string>{"xFeR get variable", "Error Disk full"}
                      : std::vector<std::string>{"xFeR get variable", "xFeRs"};
    bool asideWhileRunning = false;
    duringKermit_ = [&] {
      // This is read before the hook writes the target, at the moment when the old content exists
      // only under the waiting name.
      asideWhileRunning = std::filesystem::exists(asideHost);
      testing::WriteHostFile(Host("WORK/OUT.VAR"), fails ? "part" : "new");
    };
    EXPECT_EQ(GetToFile(context_, "P", "C:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries_),
              fails ? kMessageFormatted : kOk);
    EXPECT_TRUE(asideWhileRunning);
    EXPECT_EQ(testing::ReadHostFile(Host("WORK/OUT.VAR")), fails ? "old" : "new");
    EXPECT_FALSE(std::filesystem::exists(asideHost));
    EXPECT_EQ(testing::ReadHostFile(Host("WORK/JOVOLD00.TMP")), "someone's");
  }
}

TEST_F(OperationsTest, GetToFileLeavesAFileItMayNotReplaceAlone) {
  // Read-only: refused before the get, and the file stays.
  testing::WriteHostFile(Host("WORK/OUT.VAR"), "old");
  std::filesystem::permissions(Host("WORK/OUT.VAR"), std::filesystem::perms::owner_read);
  bool ran = false;
  duringKermit_ = [&] { ran = true; };
  EXPECT_EQ(GetToFile(context_, "P", "C:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries_), kMessageFormatted);
  EXPECT_FALSE(ran);
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/OUT.VAR")), "old");
  // A path too long for the calculator ends the script before the file is
  // looked at: it stays too.
  std::filesystem::permissions(Host("WORK/OUT.VAR"), std::filesystem::perms::owner_all);
  // The path comes to 92 characters. The call must fail while the script is being built, before
  // the old file is moved and before the program runs.
  const std::string deep = "{ HOME " + std::string(70, 'D') + " " + std::string(10, 'E') + " P }";
  EXPECT_NE(GetToFile(context_, deep, "C:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries_), kOk);
  EXPECT_FALSE(ran);
  EXPECT_EQ(testing::ReadHostFile(Host("WORK/OUT.VAR")), "old");
}

}  // namespace
}  // namespace jov
