/*
 * Checks what the status line shows as default texts, plain messages, timed messages and the
 * cursor position compete for one row of 80 cells. A default text shares the row with the
 * position, while a message takes the whole row until it is restored or times out. Time moves only
 * when a test advances the clock, and a timed message goes away only when CheckStatusTimeout is
 * called after that.
 */
#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

class StatusLineTest : public UiFixture {
 protected:
  StatusLineTest() {
    // The source reads position_ at each call, so a test can move the cursor, or reset the value
    // to stand for no edit window, without registering again.
    status_->SetPositionSource([this] { return position_; });
  }
  std::string Line() { return Row(24); }
  std::optional<CursorPosition> position_ = CursorPosition{7, 120, 1};
};

TEST_F(StatusLineTest, DefaultTextWithThePositionDisplay) {
  status_->SetStatusText("F1=Help", kStatusDefault);
  const std::string line = Line();
  EXPECT_EQ(line.substr(0, 9), " F1=Help ");
  // The default text is padded to 61 cells and the position takes the other 19, which fills the 80
  // columns.
  EXPECT_EQ(line.substr(61, 19), " \xB3 r:007/120 c:001 ");
  EXPECT_EQ(status_->DefaultText().size(), 61u);
}

TEST_F(StatusLineTest, TimedMessageSurvivesRestoreUntilFiftyFourTicks) {
  status_->SetStatusText("Default", kStatusDefault);
  status_->SetStatusText("Saved", kStatusTimed);
  clock_.Advance(30);
  status_->SetStatusText(nullptr, kStatusRestore);
  status_->CheckStatusTimeout();
  EXPECT_EQ(Line().substr(0, 8), " Saved  ");
  EXPECT_EQ(Line().find('\xB3'), std::string::npos);
  // 30 + 24 = 54 ticks, so the message ends exactly at its deadline; the restore at tick 30 had no
  // effect on it.
  clock_.Advance(24);
  status_->CheckStatusTimeout();
  EXPECT_EQ(Line().substr(0, 9), " Default ");
  EXPECT_NE(Line().find("r:007/120"), std::string::npos);
  EXPECT_FALSE(status_->MessageShown());
}

TEST_F(StatusLineTest, PositionIsNotRedrawnWhileAMessageIsShown) {
  status_->SetStatusText("Default", kStatusDefault);
  status_->SetStatusText("A message", kStatusMessage);
  position_ = CursorPosition{8, 120, 5};
  status_->ShowCursorPosition(true);
  EXPECT_EQ(Line().find("r:"), std::string::npos);
  status_->SetStatusText(nullptr, kStatusRestore);
  EXPECT_NE(Line().find("r:008/120 c:005"), std::string::npos);
}

TEST_F(StatusLineTest, PositionRedrawsOnlyWhenItChangesOrIsForced) {
  status_->SetStatusText("", kStatusDefault);
  // The "#" overwrites the position's left bar in column 62 as a marker: it survives if nothing is
  // redrawn and turns back into the bar if the position is.
  kit_.WriteText(screen_.StatusWindow(), 0, 62, -1, "#");
  status_->ShowCursorPosition(false);
  EXPECT_EQ(Line()[62], '#');
  status_->ShowCursorPosition(true);
  EXPECT_EQ(Line()[62], '\xB3');
  position_.reset();  // no active edit window
  kit_.WriteText(screen_.StatusWindow(), 0, 62, -1, "#");
  status_->ShowCursorPosition(true);
  EXPECT_EQ(Line()[62], '#');
}

TEST_F(StatusLineTest, TextsAreCutAtSeventyEightAndNullIsEmpty) {
  status_->SetStatusText(std::string(100, 'm').c_str(), kStatusMessage);
  // One blank on each side of the 78 characters fills the row.
  EXPECT_EQ(Line(), " " + std::string(78, 'm') + " ");
  status_->SetStatusText(nullptr, kStatusMessage);
  EXPECT_EQ(Line(), std::string(80, ' '));
}

TEST_F(StatusLineTest, ADeadlineFarAheadMeansTheClockWrapped) {
  clock_.Advance(5000);
  status_->SetStatusText("Default", kStatusDefault);
  status_->SetStatusText("Timed", kStatusTimed);
  // The tick count starts again below the deadline, as at midnight.
  platform::TestClock& clock = clock_;
  // Adding the unsigned form of -4000 wraps around and takes the count from about 5000 back to
  // 1000. The deadline near 5054 is then some 4054 ticks ahead, far more than the 54 a new message
  // gets, so it counts as expired.
  clock.Advance(static_cast<uint32_t>(-4000));
  status_->CheckStatusTimeout();
  EXPECT_EQ(Line().substr(0, 9), " Default ");
}

TEST_F(StatusLineTest, DefaultTextWaitsForADueTimedMessage) {
  status_->SetStatusText("Timed", kStatusTimed);
  // The new default is stored at once but drawn only when the timed message ends.
  status_->SetStatusText("New default", kStatusDefault);
  EXPECT_EQ(Line().substr(0, 7), " Timed ");
  clock_.Advance(54);
  status_->CheckStatusTimeout();
  EXPECT_EQ(Line().substr(0, 13), " New default ");
}

}  // namespace
}  // namespace jov::ui
