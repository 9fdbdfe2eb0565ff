// The menu bar on a pseudo-terminal, read through libvterm: opened by F10
// (the Alt tap of a terminal that cannot report Alt alone) and by the
// mouse, an item chosen, the command's result read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

constexpr int kWait = 5000;

class MenuE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resultPath_ = ::testing::TempDir() + "jov_menu_" + std::to_string(getpid()) + ".txt";
    std::remove(resultPath_.c_str());
    std::string error;
    ASSERT_TRUE(session_.Start(JOV_MENU_DRIVER, {resultPath_}, SessionOptions{}, error)) << error;
    ASSERT_TRUE(session_.WaitForText("Jovix menu driver", kWait)) << session_.ScreenText();
  }
  void TearDown() override { std::remove(resultPath_.c_str()); }
  std::string Result() {
    std::ifstream in(resultPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  CellPosition At(std::string_view text) {
    const auto p = session_.Find(text);
    EXPECT_TRUE(p.has_value()) << text << "\n" << session_.ScreenText();
    return p.value_or(CellPosition{0, 0});
  }
  TerminalSession session_;
  std::string resultPath_;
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
