/*
 * Drives the boxes that appear when an error code is reported: the ordinary message box and the
 * separate insufficient-memory box. Report returns only after its box has closed, so a test queues
 * its keys on the device first, then reports the code. What happened is read afterwards from
 * counters, or from screen text that a callback copied while the box was open. The key that closes
 * the box must be among those queued.
 */
#include "ui/report_box.h"

#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

using namespace jov::keys;

constexpr uint16_t kShiftF8 = 0x5B00;
constexpr uint16_t kCtrlF8 = 0x6500;

class ReportBoxTest : public UiFixture {
 protected:
  ReportBoxTest() : reports_(ui_.reports) {
    EXPECT_GE(reports_.InsufficientMemoryBox(), 1);  // built by the set-up
    // The comma expression counts the call and then returns saveWorks_, so with the default of
    // false each save is reported as failed.
    reports_.SetExits([this] { return ++saves_, saveWorks_; }, [this] { ++exits_; });
    messages_.SetScreenReporter(reports_.Hook(messages_));
  }
  // Reports `code` and answers its box with F1 (which reads the screen)
  // and then `key`.
  std::string ShownBeforeKey(uint16_t key, ErrorCode code) {
    // Clearing first means that a box which does not react to F1 gives an empty string, not the
    // text of an earlier report.
    shown_.clear();
    device_.Key(kF1);
    boxes_->SetHelp([this](int context) {
      helped_ = context;
      shown_ = ScreenText();
    });
    device_.Key(key);
    messages_.Report(code);
    return shown_;
  }

  ReportBoxes& reports_;
  int saves_ = 0;
  bool saveWorks_ = false;
  int exits_ = 0;
  int helped_ = 0;
  std::string shown_;
};

TEST_F(ReportBoxTest, FormattedMessageInABoxTitledWithTheCommand) {
  messages_.SetCommandInProgress(2);
  const std::string shown = ShownBeforeKey(kEnter, messages_.FormatMessageString(msg::kCannotOpenFile, "A.APP"));
  EXPECT_NE(shown.find(" Open Application "), std::string::npos);
  EXPECT_NE(shown.find("    Error 304:"), std::string::npos);
  EXPECT_NE(shown.find("    Cannot open file A.APP"), std::string::npos);
  EXPECT_NE(shown.find("<  OK  >"), std::string::npos);
  EXPECT_NE(shown.find("< Help >"), std::string::npos);
  EXPECT_EQ(helped_, 304);  // F1 shows the help of the message number
  EXPECT_FALSE(kit_.IsShown(reports_.InsufficientMemoryBox()));
}

TEST_F(ReportBoxTest, InternalErrorNumbersShowTheFatalErrorText) {
  // Each of these numbers is shown as message 300 with the reported number quoted in its text, so
  // 2350 gives "error number 2350;".
  for (ErrorCode code : {ErrorCode{-150}, ErrorCode{5}, ErrorCode{2350}}) {
    const std::string shown = ShownBeforeKey(kEsc, code);
    EXPECT_NE(shown.find("Error 300:"), std::string::npos) << code;
    EXPECT_NE(shown.find("error number " + std::to_string(code) + ";"), std::string::npos) << shown;
  }
}

TEST_F(ReportBoxTest, OutOfMemoryCodesShowTheInsufficientMemoryBox) {
  for (ErrorCode code : {ErrorCode{12}, ErrorCode{-103}, ErrorCode{msg::kInsufficientMemory}}) {
    std::string shown;
    // The save exit reads the screen while the box is open, and its false result leaves the box up
    // for the Esc that follows. It captures this pass's local string by reference, so each pass
    // has to install it anew.
    reports_.SetExits([&] { return shown = ScreenText(), false; }, [] {});
    input_.SetFocusWindow(0);
    device_.Key('q').Key(kShiftF8).Key(kEsc);  // other keys are ignored
    messages_.Report(code);
    EXPECT_NE(shown.find("Insufficient memory"), std::string::npos) << code;
    EXPECT_EQ(shown.find("Error"), std::string::npos) << code;
    EXPECT_FALSE(kit_.IsShown(reports_.InsufficientMemoryBox()));
    EXPECT_EQ(input_.FocusWindow(), 0);  // given back
  }
}

TEST_F(ReportBoxTest, InsufficientMemoryBoxShowsItsText) {
  const kit::Handle h = reports_.InsufficientMemoryBox();
  kit_.ShowWindow(h, true);
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find("    Insufficient memory"), std::string::npos);
  EXPECT_NE(shown.find("      To continue, press Esc"), std::string::npos);
  EXPECT_NE(shown.find("     (To save and exit, press Shift+F8."), std::string::npos);
  EXPECT_NE(shown.find("      To exit without saving, press Ctrl+F8)"), std::string::npos);
  kit::WindowGeometry g;
  kit_.Geometry(h, g);
  EXPECT_EQ(g.viewRows, 8);
  EXPECT_EQ(g.viewColumns, 48);
}

TEST_F(ReportBoxTest, FailedSaveSoundsTheErrorToneAndKeepsTheBoxOpen) {
  // saveWorks_ is still false, so Shift+F8 makes one failing save and the queued Esc is needed to
  // end the box.
  device_.Key(kShiftF8).Key(kEsc);
  messages_.Report(msg::kInsufficientMemory);
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(exits_, 0);
}

TEST_F(ReportBoxTest, CtrlF8TakesTheForcedExit) {
  device_.Key(kCtrlF8).Key(kEsc);  // the test's exit returns, so Esc ends the box
  messages_.Report(msg::kInsufficientMemory);
  EXPECT_EQ(exits_, 1);
  EXPECT_EQ(saves_, 0);
}

}  // namespace
}  // namespace jov::ui
