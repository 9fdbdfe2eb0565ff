/*
 * Feeds small made-up logs to ReadTransferLog and checks the returned code, the formatted message
 * and the fields left in log_. In a log, xFeR names the step that begins, xFeRi carries an index
 * and xFeRs marks the run as done. An error line decides the result even when xFeRs follows it,
 * and a log with neither ends as an unexpected Kermit error. The step named before the trouble
 * becomes the "Cannot ..." part of the message, which Message() and LastCode() take from messages_
 * after a read.
 */
#include "transfer/transfer_log.h"

#include <gtest/gtest.h>

#include "transfer_fixture.h"

namespace jov {
namespace {

class TransferLogTest : public testing::TransferFixture {
 protected:
  // The host path written and the DOS path read must name the same file. log_ and messages_
  // outlive the call, so a second Read in one test starts with what the first left there.
  ErrorCode Read(const std::string& text) {
    testing::WriteHostFile(Host("TMP/PROG.LOG"), text);
    return ReadTransferLog(*fs_, messages_, "C:\\TMP\\PROG.LOG", log_);
  }
  std::string Message() const { return messages_.Buffer().Text(); }
  ErrorCode LastCode() const { return messages_.Buffer().LastCode(); }

  TransferLog log_;
};

TEST_F(TransferLogTest, OutcomesByLineKind) {
  struct Case {
    const char* what;
    std::string log;
    ErrorCode result;
    ErrorCode code;  // the message formatted (when the result is -9999)
    std::string message;
  };
  // A colon tells who complained: "Error: Undefined Name" is the calculator's message, "Error
  // Undefined Name" is Kermit's. Invalid Syntax is returned as its own code, so its code and
  // message columns are not compared. The literal after \x1A is split because the E of "Error"
  // would otherwise be read as a hex digit.
  const Case cases[] = {
      {"done only", "\r\nxFeRs\r\n", kOk, 0, ""},
      {"empty log", "", kMessageFormatted, msg::kUnexpectedKermitError, "Cannot run Kermit;\nunexpected Kermit error occurred"},
      {"no done marker", "xFeR send variable\r\nSending C:\\TMP\\PROG.001 as A\r\n", kMessageFormatted, msg::kUnexpectedKermitError,
       "Cannot send variable;\nunexpected Kermit error occurred"},
      {"file transfer error", "xFeR send variable\r\nError Undefined Name\r\nxFeRs\r\n", kMessageFormatted, msg::kKermitError,
       "Cannot send variable;\nKermit error message: Undefined Name"},
      {"calculator error", "xFeR send variable\r\nError: Undefined Name\r\nxFeRs\r\n", kMessageFormatted, msg::kVexonError,
       "Cannot send variable;\nVexon error message: Undefined Name"},
      {"invalid syntax", "xFeR send variable\r\nError Invalid Syntax\r\n", msg::kInvalidSyntax, 0, ""},
      {"local error", "xFeR set up PC communication\r\n?Cannot open port /dev/ttyS0\r\n", kMessageFormatted, msg::kKermitError,
       "Cannot set up PC communication;\nKermit error message: Cannot open port /dev/ttyS0"},
      {"question with two points is progress", "?Sending file..\r\nxFeRs\r\n", kOk, 0, ""},
      {"interrupted", "xFeR get variable\r\nInterrupted\r\n", kMessageFormatted, msg::kKermitError,
       "Cannot get variable;\nKermit error message: Interrupted"},
      {"port closed", "xFeR receive Vexon user memory file\r\nPort Closed\r\nxFeRs\r\n", kMessageFormatted, msg::kStepFailed,
       "Cannot receive Vexon user memory file"},
      {"the first error decides", "xFeR a\r\nError: first\r\nError second\r\n", kMessageFormatted, msg::kVexonError,
       "Cannot a;\nVexon error message: first"},
      {"bare LF lines", "xFeR get variable\nError: Bad Argument Type\n", kMessageFormatted, msg::kVexonError,
       "Cannot get variable;\nVexon error message: Bad Argument Type"},
      {"a reply line is ignored", "1: 3\r\nxFeRs\r\n", kOk, 0, ""},
      {"ctrl-z ends the log", "xFeRs\r\n\x1A" "Error: after the end\r\n", kOk, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh messages for each case, or a case that formats nothing new could pass on the text of
    // the one before.
    messages_ = Messages();
    EXPECT_EQ(Read(c.log), c.result);
    if (c.result == kMessageFormatted) {
      EXPECT_EQ(LastCode(), c.code);
      EXPECT_EQ(Message(), c.message);
    }
  }
}

TEST_F(TransferLogTest, StepNameIsCutAt115Characters) {
  // Port Closed makes the step fail, which shows that the cut name does not disturb the result:
  // 120 characters go in, 115 are kept.
  EXPECT_EQ(Read("xFeR " + std::string(120, 's') + "\r\nPort Closed\r\n"), kMessageFormatted);
  EXPECT_EQ(log_.stepName, std::string(115, 's'));
}

TEST_F(TransferLogTest, RetriesAreCounted) {
  // Two retries before the index marker and two after it make 4, so xFeRi does not restart the
  // count, and text after the point does not hide a retry.
  EXPECT_EQ(Read("Retry .\r\nRetry .\r\nxFeRi 1\r\nRetry .\r\nRetry . (timeout)\r\nxFeRs\r\n"), kOk);
  EXPECT_EQ(log_.retries, 4);
  EXPECT_EQ(log_.lastIndex, 1);
  EXPECT_TRUE(log_.done);
}

TEST_F(TransferLogTest, LastIndexSurvivesAFailure) {
  EXPECT_EQ(Read("xFeRi 11\r\nxFeRi 12\r\nxFeR send variable\r\nError Disk full\r\n"), kMessageFormatted);
  EXPECT_EQ(log_.lastIndex, 12);
  EXPECT_EQ(Read("xFeRi -1\r\nxFeRs\r\n"), kOk);
  EXPECT_EQ(log_.lastIndex, -1);
  // A marker without a number gives 0, not the -1 that the read before left in the same log_.
  EXPECT_EQ(Read("xFeRi \r\nxFeRs\r\n"), kOk);
  EXPECT_EQ(log_.lastIndex, 0);
}

TEST_F(TransferLogTest, LongLinesAreReadInPiecesOf160) {
  // The second piece of a long reply line begins with "Error: ".
  std::string line = std::string(160, 'x') + "Error: hidden";
  // The 160 x fill the first piece, so the second starts at "Error: " and is taken for an error
  // line. No xFeR line came before it, hence "Cannot run Kermit".
  EXPECT_EQ(Read(line + "\r\nxFeRs\r\n"), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot run Kermit;\nVexon error message: hidden");
  // With 159 x the E is the 160th character and the second piece starts with "rror: ", which
  // matches nothing.
  EXPECT_EQ(Read(std::string(159, 'x') + "Error: in the first piece\r\nxFeRs\r\n"), kOk);
}

TEST_F(TransferLogTest, MissingLogCannotBeOpened) {
  EXPECT_EQ(ReadTransferLog(*fs_, messages_, "C:\\TMP\\NONE.LOG", log_), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot open file C:\\TMP\\NONE.LOG");
}

}  // namespace
}  // namespace jov
