#include "transfer_ui/transfer_watch.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace jov::transfer_ui {
namespace {

struct LogCase {
  const char* name;
  const char* log;
  const char* step;
  const char* detail;
};

// The live rows from a log as far as it has grown: the last step, the
// variable on its way while variables are sent, the last line about data.
TEST(ReadRunProgress, TellsTheStepAndTheDataOfTheLogSoFar) {
  const LogCase cases[] = {
      {"empty", "", "", ""},
      {"setup", "\r\nxFeR set up PC communication\r\n", "Set up PC communication", ""},
      {"first variable", "xFeR send variable\r\nSending D:\\TMP\\PROG.001 as A\r\nStarting A, 12 bytes\r\n",
       "Send variable 1", "Starting A, 12 bytes"},
      {"after two", "xFeRi 1\r\nxFeRi 2\r\nxFeR send variable\r\nSending D:\\TMP\\PROG.003 as C\r\n",
       "Send variable 3", "Sending D:\\TMP\\PROG.003 as C"},
      {"a new step drops the old data", "xFeR send variable\r\nFinished A: 900 bytes/s\r\nxFeR change to variable directory\r\n",
       "Change to variable directory", ""},
      {"a line cut short", "xFeR get variable\r\nGetting X into D:\\TMP\\PROG.001\r\nStar", "Get variable",
       "Getting X into D:\\TMP\\PROG.001"},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunProgress p = ReadRunProgress(c.log);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.detail, c.detail);
  }
}

TEST(IsCancelKey, CtrlCQAndEnterCancel) {
  for (int key : {3, int{'q'}, int{'Q'}, int{keys::kEnter}}) EXPECT_TRUE(IsCancelKey(key)) << key;
  for (int key : {int{'x'}, 27, int{' '}, int{keys::kF1}}) EXPECT_FALSE(IsCancelKey(key)) << key;
}

}  // namespace
}  // namespace jov::transfer_ui
