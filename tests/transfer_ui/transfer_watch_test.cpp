/*
 * Checks how the live display of a running transfer is derived from the log text so far, and which
 * keys cancel the run. ReadRunProgress takes the whole log each time, together with the names
 * being sent, and gives a step line and a detail line. It therefore has to cope with a log that
 * stops in the middle of a line.
 */
#include "transfer_ui/transfer_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace jov::transfer_ui {
namespace {

// sending defaults to an empty list, which stands for a set of variables that is not known.
struct LogCase {
  const char* name;
  const char* log;
  const char* step;
  const char* detail;
  std::vector<std::string> sending = {};
};

// The live rows from a log as far as it has grown: the last step, the
// variable on its way while variables are sent, what moved so far.
TEST(ReadRunProgress, TellsTheStepAndTheDataOfTheLogSoFar) {
  const std::vector<std::string> three = {"A", "{ HOME D B }", "{ GAMES DICE }"};
  // The variable on its way is the last index plus one: after xFeRi 1 it is 2 of 3. When that
  // passes the set, as 3 + 1 does here, the total and the name are dropped. The rate comes from
  // the sums, 150 bytes in 0.1 + 0.2 s giving 500 bytes/s, not from averaging 600 and 450. The
  // Done line repeats bytes already counted and adds nothing. A total time of 0.0 s gives no rate,
  // and a Finished line without its line end is not counted yet.
  const LogCase cases[] = {
      {"empty", "", "", ""},
      {"setup", "\r\nxFeR set up PC communication\r\n", "Set up PC communication", ""},
      {"first variable", "xFeR send variable\r\nSending D:\\TMP\\PROG.001 as A\r\nStarting A, 12 bytes\r\n",
       "Sending variable 1 of 3: A", "Starting A, 12 bytes", three},
      {"a path in braces", "xFeRi 1\r\nxFeR change to variable directory\r\nxFeR send variable\r\n",
       "Sending variable 2 of 3: HOME/D/B", "", three},
      {"after two", "xFeRi 1\r\nxFeRi 2\r\nxFeR send variable\r\nSending D:\\TMP\\PROG.003 as DICE\r\n",
       "Sending variable 3 of 3: GAMES/DICE", "Sending D:\\TMP\\PROG.003 as DICE", three},
      {"a linked file", "xFeR send linked file\r\n", "Sending variable 1 of 3: A", "", three},
      {"the set not known", "xFeRi 4\r\nxFeR send variable\r\n", "Sending variable 5", ""},
      {"past the set", "xFeRi 3\r\nxFeR send variable\r\n", "Sending variable 4", "", three},
      {"the files finished are summed",
       "xFeR send variable\r\nStarting A, 60 bytes\r\nFinished A: 60 bytes in 0.1 s, 600 bytes/s\r\n"
       "Done: 60 bytes, block check 3\r\nxFeRi 1\r\nxFeR send variable\r\nStarting B, 90 bytes\r\n"
       "Finished B: 90 bytes in 0.2 s, 450 bytes/s\r\n",
       "Sending variable 2 of 3: HOME/D/B", "150 bytes moved, 500 bytes/s", three},
      {"the sum stays through the next step",
       "xFeR send variable\r\nFinished A: 60 bytes in 0.1 s, 600 bytes/s\r\nxFeRi 1\r\n"
       "xFeR remove utilities and restore transfer states\r\n",
       "Remove utilities and restore transfer states", "60 bytes moved, 600 bytes/s", three},
      {"a file too quick for a rate", "xFeR get variable\r\nFinished X: 12 bytes in 0.0 s, 12000 bytes/s\r\n",
       "Get variable", "12 bytes moved"},
      {"a new step drops the old data line",
       "xFeR send variable\r\nStarting A, 60 bytes\r\nxFeR change to variable directory\r\n",
       "Change to variable directory", ""},
      {"a line cut short", "xFeR get variable\r\nGetting X into D:\\TMP\\PROG.001\r\nFinished X: 12 by",
       "Get variable", "Getting X into D:\\TMP\\PROG.001"},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunProgress p = ReadRunProgress(c.log, c.sending);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.detail, c.detail);
  }
}

TEST(IsCancelKey, CtrlCQAndEnterCancel) {
  // int{...} gives the list one element type, which the loop needs to deduce it. 3 is what Ctrl-C
  // sends; 27, Escape, must not cancel.
  for (int key : {3, int{'q'}, int{'Q'}, int{keys::kEnter}}) EXPECT_TRUE(IsCancelKey(key)) << key;
  for (int key : {int{'x'}, 27, int{' '}, int{keys::kF1}}) EXPECT_FALSE(IsCancelKey(key)) << key;
}

}  // namespace
}  // namespace jov::transfer_ui
