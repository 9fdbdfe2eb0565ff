// A dialog on a pseudo-terminal, read through libvterm, filled in with the
// bytes real keys and mouse clicks make, its values read back.

#include <gtest/gtest.h>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

class DialogE2eTest : public DriverTest {
 protected:
  void SetUp() override { StartDriver(JOV_DIALOG_DRIVER, "dialog", "Name:"); }
};

TEST_F(DialogE2eTest, FilledInByKeysAndClicks) {
  const CellPosition name = At("Name:");
  // The field's text starts after "Name: [", where the cursor waits.
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{name.row, name.column + 7}; }, kWait));
  session_.Send("hello");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{name.row, name.column + 12}; }, kWait));
  session_.Send(XtermKey("Tab"));
  session_.Send(" ");
  EXPECT_TRUE(session_.WaitForText("[X] Keep a copy", kWait)) << session_.ScreenText();
  const CellPosition com3 = At("( ) COM3");
  session_.Click(CellPosition{com3.row, com3.column + 1});
  EXPECT_TRUE(session_.WaitForText("(\u2022) COM3", kWait)) << session_.ScreenText();
  EXPECT_NE(session_.Find("( ) COM1"), std::nullopt);
  session_.Click(At("GAMMA"));
  session_.Send(XtermKey("Down"));
  session_.Send(XtermKey("Down"));
  // Four rows show: EPSILON scrolled into the last.
  EXPECT_TRUE(session_.WaitForText("EPSILON", kWait)) << session_.ScreenText();
  session_.Click(At("<  OK  >"));
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
  EXPECT_EQ(Result(), "name=hello check=1 port=3 item=EPSILON\n");
}

TEST_F(DialogE2eTest, EscCancelsWithTheValuesAsTheyWere) {
  session_.Send("typed");
  session_.Send(XtermKey("Esc"));
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
  EXPECT_EQ(Result(), "name= check=0 port=1 item=ALPHA\n");
}

}  // namespace
}  // namespace jov::e2e
