// A dialog on a pseudo-terminal, read through libvterm, filled in with the
// bytes real keys and mouse clicks make, its values read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

constexpr int kWait = 5000;

class DialogE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resultPath_ = ::testing::TempDir() + "jov_dialog_" + std::to_string(getpid()) + ".txt";
    std::remove(resultPath_.c_str());
    std::string error;
    ASSERT_TRUE(session_.Start(JOV_DIALOG_DRIVER, {resultPath_}, SessionOptions{}, error)) << error;
    ASSERT_TRUE(session_.WaitForText("Name:", kWait)) << session_.ScreenText();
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
