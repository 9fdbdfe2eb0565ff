// The menu bar on a pseudo-terminal, read through libvterm: opened by F10
// (the Alt tap of a terminal that cannot report Alt alone) and by the
// mouse, an item chosen, the command's result read back.

#include <gtest/gtest.h>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

class MenuE2eTest : public DriverTest {
 protected:
  void SetUp() override { StartDriver(JOV_MENU_DRIVER, "menu", "Jovix menu driver"); }
};

TEST_F(MenuE2eTest, F10SelectsFileAndTheKeysChooseAnItem) {
  session_.Send(XtermKey("F10"));
  EXPECT_TRUE(session_.WaitForText("Create, save, and manage application files", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Right"));
  session_.Send(XtermKey("Right"));
  session_.Send(XtermKey("Right"));
  EXPECT_TRUE(session_.WaitForText("Display Vexon Character bar, manage windows", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Enter"));
  EXPECT_TRUE(session_.WaitForText("Enlarge Window", kWait)) << session_.ScreenText();
  session_.Send("e");
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
  // Enlarge Window: command 25 with its argument 1; its status comes back.
  EXPECT_EQ(Result(), "command=25 argument=1 result=-325\n");
}

TEST_F(MenuE2eTest, TheMouseDragsFromTheBarToAnItem) {
  const CellPosition transfer = At("Transfer");
  session_.Press(transfer);
  EXPECT_TRUE(session_.WaitForText("Send Changed", kWait)) << session_.ScreenText();
  const CellPosition options = At("Options");
  session_.Drag(options);
  EXPECT_TRUE(session_.WaitForText("Communication...", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntilGone("Send Changed", kWait)) << session_.ScreenText();
  const CellPosition colours = At("Colors...");
  session_.Drag(colours);
  EXPECT_TRUE(session_.WaitForText("Change the programming environment colors", kWait)) << session_.ScreenText();
  session_.Release(colours);
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
  EXPECT_EQ(Result(), "command=48 argument=0 result=-348\n");
}

TEST_F(MenuE2eTest, EscLeavesTheMenuWithNothingRun) {
  session_.Send(XtermKey("F10"));
  EXPECT_TRUE(session_.WaitForText("Create, save, and manage application files", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntilGone("Create, save, and manage", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Esc"));
  EXPECT_EQ(session_.WaitForExit(kWait), 2);
  EXPECT_EQ(Result(), "");
}

}  // namespace
}  // namespace jov::e2e
