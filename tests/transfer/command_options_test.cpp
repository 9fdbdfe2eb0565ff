/*
 * Runs the send, back-up and restore command options against a scripted Kermit program and checks
 * exit status, screen text and the scripts produced. A test prepares host files, log lines and
 * queued keys, then calls an option through Run, which leaves the captured text in out_ and err_.
 * Status 0 is success, 2 an error, and 1 an outcome such as an empty application, a declined
 * question or a failed second restore script. Back-up and restore run two scripts with a question
 * between them, so keys_ has to be filled before the call.
 */
#include "transfer/command_options.h"

#include <gtest/gtest.h>

#include <deque>

#include "transfer_fixture.h"

namespace jov {
namespace {

class CommandOptionsTest : public testing::TransferFixture {
 protected:
  CommandOptionsTest() : paths_(*fs_) {
    paths_.FindDrives();
    inputs_ = MakeCommandOptionInputs(*fs_, paths_, settings_, messages_, "C:\\JOV", "C:\\TMP", false, false);
    // The hooks are replaced after the inputs are built, so the options drive the fixture's
    // scripted program, a queue of keys and a tone counter.
    inputs_.runKermit = context_.runKermit;
    inputs_.readKey = [this] {
      // An exhausted queue returns -1, which the options take as a refusal. Without this check
      // front() would be called on an empty deque, which is undefined.
      if (keys_.empty()) return -1;
      int key = keys_.front();
      keys_.pop_front();
      return key;
    };
    inputs_.errorTone = [this] { ++tones_; };
  }

  // Runs an option, keeping what it wrote to standard output and error.
  int Run(const std::function<int()>& option) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The status is held back until both captures are collected, because a stream has to be
    // released before the next Run can capture it again. Each call replaces out_ and err_.
    int status = option();
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return status;
  }
  int Send(std::string_view path) {
    return Run([&] { return SendApplicationFile(inputs_, path); });
  }

  PathState paths_;
  CommandOptionInputs inputs_;
  std::deque<int> keys_;
  int tones_ = 0;
  std::string out_, err_;
};

// The path is given in lower case and without an extension, yet PROG.APP is found and the script
// is named PROG.SAX. Three /Var entries are written but 2 are announced, since EMPTY has no lines.
// The single retry in the log brings no note.
TEST_F(CommandOptionsTest, SendPrintsItsProgressAndSucceeds) {
  testing::WriteHostFile(Host("WORK/PROG.APP"), "/Var A\r\n1\r\n/Var { HOME B }\r\n2\r\n/Var EMPTY\r\n");
  logLines_ = {"Retry .", "xFeRi 1", "xFeRi 2", "xFeRs"};
  EXPECT_EQ(Send("c:\\work\\prog"), 0);
  EXPECT_EQ(out_,
            "\nSending 2 variable(s)\n(Make sure the Vexon is in Kermit Server mode)\n"
            "To cancel, press Ctrl+C, Q, Enter\n");
  EXPECT_EQ(err_, "");
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\PROG.SAX");
  // Without a screen the script ends the server mode itself, after the
  // purge and after the clean-up of a failure.
  EXPECT_EQ(std::count(commandLines_.begin(), commandLines_.end(), "finish"), 2);
}

TEST_F(CommandOptionsTest, SendNotesRetriesBeyondTheLimit) {
  testing::WriteHostFile(Host("WORK/PROG.APP"), "/Var A\r\n1\r\n");
  logLines_ = {"Retry .", "Retry .", "Retry .", "Retry .", "xFeRi 1", "xFeRs"};
  EXPECT_EQ(Send("C:\\WORK\\PROG.APP"), 0);
  EXPECT_TRUE(out_.ends_with("To cancel, press Ctrl+C, Q, Enter\n\nNote: 4 Kermit retries occurred\nduring data "
                             "transfer\n"))
      << out_;
}

// An application without data ends with status 1 and a message on standard output, while path,
// file, syntax and transfer errors end with 2 and a numbered message on standard error.
TEST_F(CommandOptionsTest, SendFailures) {
  testing::WriteHostFile(Host("WORK/EMPTY.APP"), "/Var A\r\n");
  EXPECT_EQ(Send("C:\\WORK\\EMPTY.APP"), 1);
  EXPECT_EQ(out_, "\nApplication is empty\n");

  EXPECT_EQ(Send("C:\\NODIR\\X.APP"), 2);
  EXPECT_EQ(err_, " \nError 303:\nInvalid file path C:\\NODIR\\X.APP\n");

  EXPECT_EQ(Send("C:\\WORK\\NONE.APP"), 2);
  EXPECT_EQ(err_, " \nError 304:\nCannot open file C:\\WORK\\NONE.APP\n");

  testing::WriteHostFile(Host("WORK/BAD.APP"), "/Angle Sideways\r\n");
  EXPECT_EQ(Send("C:\\WORK\\BAD.APP"), 2);
  EXPECT_EQ(err_, " \nError 401:\nInvalid angle mode specification on line 1\n");

  testing::WriteHostFile(Host("WORK/PROG.APP"), "/Var A\r\n1\r\n");
  // The last xFeR line in the log names the step that failed, and the message is built from it:
  // "change to installation directory" becomes "Cannot change to installation directory".
  logLines_ = {"xFeR change to installation directory", "Port Closed"};
  EXPECT_EQ(Send("C:\\WORK\\PROG.APP"), 2);
  EXPECT_EQ(err_, " \nError 705:\nCannot change to installation directory\n");

  kermitResult_ = msg::kCannotRunKermit;
  EXPECT_EQ(Send("C:\\WORK\\PROG.APP"), 2);
  EXPECT_EQ(err_, " \nError 712:\nCannot find or run Kermit program\n");
  EXPECT_TRUE(std::filesystem::is_empty(Host("TMP")));
}

TEST_F(CommandOptionsTest, SendInvalidSyntaxNamesTheVariable) {
  testing::WriteHostFile(Host("WORK/PROG.APP"), "/Var A\r\n1\r\n/Var { HOME B }\r\n1 +)\r\n");
  logLines_ = {"xFeRi 1", "xFeR send variable", "Error Invalid Syntax"};
  duringKermit_ = [&] {
    testing::WriteHostFile(ScriptFile("PROG.ERR"), "%%VX: T(3)A(D)F(.);\r\n\"Invalid Syntax\r\n\\|>)\"\r\n");
  };
  EXPECT_EQ(Send("C:\\WORK\\PROG.APP"), 2);
  EXPECT_EQ(err_, " \nError 710:\nCannot send variable { HOME B };\ninvalid syntax in variable data:\n)\n");

  // With no PROG.ERR written this time the message falls back to error 711 without the data. This
  // also shows that the file of the first run did not survive it.
  duringKermit_ = nullptr;
  EXPECT_EQ(Send("C:\\WORK\\PROG.APP"), 2);
  EXPECT_EQ(err_, " \nError 711:\nCannot send variable { HOME B };\ninvalid syntax in variable data\n");
}

const char* const kBackUpPrompt =
    "\nPreparing to back up Vexon user memory\n(Make sure the Vexon is in Kermit Server mode)\n"
    "To cancel, press Ctrl+C, Q, Enter\n\nTo back up Vexon user memory:\n  1. Press {START} on the Vexon\n"
    "  2. Press Y on the PC\n\nTo cancel, press N on the PC\n\nNote: existing file data will be overwritten\n";

TEST_F(CommandOptionsTest, BackUpAsksAndReceives) {
  // The first two keys are refused with one tone each; the lower-case y is accepted and echoed as
  // Y.
  keys_ = {'x', '\r', 'y'};
  EXPECT_EQ(Run([&] { return BackUpFile(inputs_, "C:\\WORK\\VEX"); }), 0);
  EXPECT_EQ(out_, std::string(kBackUpPrompt) +
                      "Y\n\nBacking up Vexon user memory, including flags\nTo cancel, press Ctrl+C, Q, Enter\n");
  EXPECT_EQ(tones_, 2);
  EXPECT_EQ(kermitRuns_, 2);
  // The second script receives into the file the default pattern named.
  EXPECT_EQ(runCommandFile_, "C:\\TMP\\BACKUP.BUX");
  EXPECT_EQ(commandLines_[9], "receive C:\\WORK\\VEX.MEM");
}

TEST_F(CommandOptionsTest, BackUpDeclined) {
  // A typed n and an empty key queue both decline. The run counter is reset for each case, so 1
  // means that just the preparing script ran.
  for (std::deque<int> keys : {std::deque<int>{'n'}, std::deque<int>{}}) {
    keys_ = keys;
    kermitRuns_ = 0;
    EXPECT_EQ(Run([&] { return BackUpFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 1);
    EXPECT_EQ(kermitRuns_, 1);
  }
  EXPECT_TRUE(out_.ends_with("Note: existing file data will be overwritten\n")) << out_;
  logLines_ = {"xFeR prepare Vexon to be backed up", "Error: Undefined Name"};
  EXPECT_EQ(Run([&] { return BackUpFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 2);
  EXPECT_EQ(err_, " \nError 704:\nCannot prepare Vexon to be backed up;\nVexon error message: Undefined Name\n");
}

TEST_F(CommandOptionsTest, RestoreAsksAndSends) {
  testing::WriteHostFile(Host("WORK/VEX.MEM"), "memory");
  keys_ = {'Y'};
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 0);
  EXPECT_EQ(out_,
            "\nPreparing to restore Vexon user memory\n(Make sure the Vexon is in Kermit Server mode)\n"
            "To cancel, press Ctrl+C, Q, Enter\n\nTo restore Vexon user memory:\n  1. Press {START} on the Vexon\n"
            "  2. Press Y on the PC\n\nTo cancel, press N on the PC\n\nNote: current Vexon user memory will be lost\n"
            "Y\n\nRestoring Vexon user memory\nTo cancel, press Ctrl+C, Q, Enter\n\nIf Vexon flags were backed up:\n\n"
            "To restore Vexon flags, press [VAR], {FLAG}\non the Vexon\n");
  EXPECT_EQ(commandLines_[9], "send C:\\WORK\\VEX.MEM xFrV");

  keys_ = {'N'};
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 1);

  // A failed second run is 1, a failed first run 2.
  keys_ = {'y'};
  // Both scripts of a restore call the same hook, so the counter lets the first succeed and puts a
  // failing log in place for the second.
  int run = 0;
  duringKermit_ = [&] {
    if (++run == 2) testing::WriteHostFile(ScriptFile("RESTORE.LOG"), "xFeR send Vexon user memory file\r\nPort Closed\r\n");
  };
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 1);
  EXPECT_EQ(err_, " \nError 705:\nCannot send Vexon user memory file\n");
  logLines_ = {"Port Closed"};
  duringKermit_ = nullptr;
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\WORK\\VEX.MEM"); }), 2);
}

TEST_F(CommandOptionsTest, RestoreOfAFileThatIsNotThereLeavesTheCalculatorAlone) {
  // A key is ready, so a restore that went on to ask would get its consent. The zero run count
  // shows that the file is checked before any script starts.
  keys_ = {'Y'};
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\WORK\\NONE"); }), 2);
  EXPECT_EQ(err_, " \nError 304:\nCannot open file C:\\WORK\\NONE.MEM\n");
  EXPECT_EQ(out_, "");
  EXPECT_EQ(kermitRuns_, 0);
  EXPECT_EQ(Run([&] { return RestoreFile(inputs_, "C:\\NODIR\\VEX.MEM"); }), 2);
  EXPECT_EQ(err_, " \nError 303:\nInvalid file path C:\\NODIR\\VEX.MEM\n");
}

}  // namespace
}  // namespace jov
