/*
 * Feeds key, mouse, wheel and paste input to the headless device and checks which window gets
 * which event, in what order and with what parameters. Keys and pastes follow the focus window,
 * mouse events follow the region under the pointer, and a capture ranks between older and newer
 * regions. NextEvent reads for one window, so events meant for the other stay queued until that
 * one asks.
 */
#include "ui/events.h"

#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

using console::kAlt;
using console::kLeftButton;
using console::kShiftLeft;
using namespace jov::keys;

// Two 3 by 10 windows in screen rows 2 to 4: a_ at columns 0 to 9 with the focus, b_ at columns 20
// to 29. The relative positions expected below follow from these corners.
class EventsTest : public UiFixture {
 protected:
  EventsTest() {
    a_ = kit_.OpenWindow(3, 10, slot::kBoxText);
    b_ = kit_.OpenWindow(3, 10, slot::kBoxText);
    kit_.MoveWindow(a_, 2, 0);
    kit_.MoveWindow(b_, 2, 20);
    input_.SetFocusWindow(a_);
  }
  kit::Handle a_ = 0;
  kit::Handle b_ = 0;
};

TEST_F(EventsTest, AltAloneGivesAltDownAndAltUpShiftAloneAShiftChange) {
  device_.AltTap().Shift(kShiftLeft).Shift(0);
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kAltDown);
  EXPECT_EQ(e.target, 0);
  EXPECT_EQ(e.shift, kAlt);
  EXPECT_EQ(NextEvent(a_, &e), ev::kAltUp);
  EXPECT_EQ(e.target, 0);
  EXPECT_EQ(NextEvent(a_), ev::kShiftChange);
  EXPECT_EQ(NextEvent(a_), ev::kShiftChange);
}

TEST_F(EventsTest, ShiftTurnsTheKeypadIntoNavigationKeys) {
  struct Case {
    uint16_t key;
    uint16_t shift;
    int result;
  };
  const Case cases[] = {
      {'8', kShiftLeft, kUp},     {'5', kShiftLeft, '5'},     {'1', kShiftLeft, kEnd},
      {'9', console::kShiftRight, kPgUp},
      {'0', kShiftLeft, ev::kShiftInsert}, {'.', kShiftLeft, ev::kShiftDelete},
      {kIns, kShiftLeft, ev::kShiftInsert}, {kDel, kShiftLeft, ev::kShiftDelete},
      {'8', 0, '8'},              {kIns, 0, kIns},            {kDel, console::kCtrl, kDel},
  };
  // '5' has no navigation meaning and stays a digit, and Ctrl+Del stays kDel. The shift state is
  // reported unchanged even where the key was translated.
  for (const Case& c : cases) {
    device_.Key(c.key, c.shift);
    InputEvent e;
    EXPECT_EQ(NextEvent(a_, &e), c.result) << std::hex << c.key << " shift " << c.shift;
    EXPECT_EQ(e.shift, c.shift);
  }
}

TEST_F(EventsTest, KeysGoOnlyToTheFocusWindowAndWaitForIt) {
  input_.SetFocusWindow(b_);
  device_.Key('x');
  EXPECT_EQ(NextEvent(a_, nullptr, 5), ev::kNoEvent);
  EXPECT_EQ(input_.QueuedCount(), 1u);
  EXPECT_EQ(input_.SetFocusWindow(a_), b_);
  input_.SetFocusWindow(b_);
  EXPECT_EQ(NextEvent(b_), 'x');
}

TEST_F(EventsTest, PollOnlyWindowTakesNothing) {
  device_.Key('x');
  // Polling moves device input into the queue but delivers nothing, which is why the count is 1
  // afterwards.
  EXPECT_EQ(input_.GetEvent(kPollOnly, nullptr), ev::kNoEvent);
  EXPECT_EQ(input_.QueuedCount(), 1u);
  EXPECT_EQ(NextEvent(a_), 'x');
}

TEST_F(EventsTest, RegionsGetEnterLeaveAndRelativePositions) {
  const int ra = input_.AddMouseRegion(a_, -1, -1, -1, -1);  // the window's viewport
  const int rb = input_.AddMouseRegion(b_, 2, 20, 4, 29);
  ASSERT_GT(ra, 0);
  ASSERT_GT(rb, ra);
  device_.Mouse(3, 5, 0).Mouse(3, 25, 0);
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseEnter);
  // Screen (3, 5) minus a_'s corner (2, 0) gives (1, 5); in b_, (3, 25) minus (2, 20) gives column
  // 5 too.
  EXPECT_EQ(e.param1, 1);
  EXPECT_EQ(e.param2, 5);
  EXPECT_EQ(e.param3, ra);
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseMove);
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseLeave);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseEnter);
  EXPECT_EQ(e.param2, 5);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseMove);
  EXPECT_EQ(e.param3, rb);
}

TEST_F(EventsTest, ReleaseInAnotherRegionGoesToThePressRegionNegated) {
  ASSERT_GE(input_.AddMouseRegion(a_, -1, -1, -1, -1), 0);
  ASSERT_GE(input_.AddMouseRegion(b_, -1, -1, -1, -1), 0);
  device_.Mouse(3, 5, kLeftButton).Mouse(4, 22, 0);
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(a_, &e), ev::kLeftDown);
  EXPECT_EQ(e.param1, 1);
  EXPECT_EQ(e.param2, 5);
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseLeave);
  EXPECT_EQ(NextEvent(a_, &e), ev::kLeftUp);
  // Outside the press region the release carries the negated screen position, not a relative one:
  // row 4 gives -4, where the row relative to a_ would be 2. The sign tells a handler that the
  // button was let go elsewhere.
  EXPECT_EQ(e.param1, -4);
  EXPECT_EQ(e.param2, -22);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(b_, nullptr, 5), ev::kNoEvent);  // b never sees the release
}

TEST_F(EventsTest, BothButtonsInOneChangeLeftFirst) {
  ASSERT_GE(input_.AddMouseRegion(a_, -1, -1, -1, -1), 0);
  device_.Mouse(2, 0, 0).Mouse(2, 0, kLeftButton | console::kRightButton);
  EXPECT_EQ(NextEvent(a_), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(a_), ev::kMouseMove);
  EXPECT_EQ(NextEvent(a_), ev::kLeftDown);
  EXPECT_EQ(NextEvent(a_), ev::kRightDown);
}

TEST_F(EventsTest, CaptureTakesEveryClickWithScreenPositionsButNewerRegionsWin) {
  ASSERT_GE(input_.AddMouseRegion(b_, -1, -1, -1, -1), 0);
  ASSERT_EQ(input_.CaptureMouse(a_), 0);
  // Added after the capture, so it wins at (0, 75); b_'s first region is older than the capture
  // and loses the click at (3, 25).
  const int late = input_.AddMouseRegion(b_, 0, 70, 0, 79);
  device_.Click(3, 25).Click(0, 75);
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kLeftDown);
  EXPECT_EQ(e.param1, 3);
  EXPECT_EQ(e.param2, 25);
  EXPECT_EQ(e.param3, kCaptureRegion);
  EXPECT_EQ(NextEvent(a_, &e), ev::kLeftUp);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseEnter);  // only the late region
  EXPECT_EQ(e.param3, late);
  EXPECT_EQ(NextEvent(b_, &e), ev::kLeftDown);
  input_.ReleaseMouse();
  device_.Click(3, 25);
  // ReleaseMouse does not lose the release at (0, 75); it is read before the events of the new
  // click.
  EXPECT_EQ(NextEvent(b_, &e), ev::kLeftUp);  // the release of the click before
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseLeave);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(b_, &e), ev::kLeftDown);
  EXPECT_EQ(e.param2, 5);
}

TEST_F(EventsTest, RemovingARegionDropsItsQueuedMouseEvents) {
  const int r = input_.AddMouseRegion(a_, -1, -1, -1, -1);
  device_.Click(2, 1).Key('k');
  // The click gives enter, down and up and the key one more, hence 4. They have to be queued
  // before the region goes, or there would be nothing to drop.
  for (int i = 0; i < 4; ++i) input_.GetEvent(kPollOnly, nullptr);
  EXPECT_EQ(input_.QueuedCount(), 4u);
  input_.RemoveMouseRegion(r);
  EXPECT_EQ(input_.QueuedCount(), 1u);
  EXPECT_EQ(NextEvent(a_), 'k');
}

TEST_F(EventsTest, PastesGoToTheFocusWindowWithTheirText) {
  ASSERT_GT(input_.AddMouseRegion(b_, -1, -1, -1, -1), 0);
  // The pasted text holds the escape sequence a terminal sends for the Up key; inside a paste it
  // must stay text.
  device_.Mouse(3, 25, 0).Paste(U"a\x1b[Ab").PasteTooLong();  // the pointer over b changes nothing
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kPaste);
  EXPECT_EQ(e.target, 0);
  EXPECT_EQ(e.text, U"a\x1b[Ab");
  EXPECT_EQ(NextEvent(a_, &e), ev::kPasteTooLong);
  EXPECT_TRUE(e.text.empty());
  EXPECT_EQ(NextEvent(a_, nullptr, 5), ev::kNoEvent);
}

TEST_F(EventsTest, TheWheelGoesToTheRegionUnderThePointer) {
  const int ra = input_.AddMouseRegion(a_, -1, -1, -1, -1);
  ASSERT_GT(input_.AddMouseRegion(b_, -1, -1, -1, -1), 0);
  const int bar = input_.CreateScrollBar(b_, 0, 10, 40, 6, slot::kWinFrame);
  ASSERT_GT(bar, 0);
  device_.Wheel(3, 4, -1).Wheel(4, 22, 1).Wheel(12, 40, 1).Wheel(20, 60, 1);  // a, b, b's bar, nowhere
  InputEvent e;
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(a_, &e), ev::kWheelUp);
  EXPECT_EQ(e.param1, 1);
  EXPECT_EQ(e.param2, 4);
  EXPECT_EQ(e.param3, ra);
  EXPECT_EQ(NextEvent(a_, &e), ev::kMouseLeave);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseEnter);
  EXPECT_EQ(NextEvent(b_, &e), ev::kWheelDown);
  EXPECT_EQ(e.param2, 2);
  EXPECT_EQ(NextEvent(b_, &e), ev::kMouseLeave);
  // No enter event precedes it: moving from b_'s region to the bar gives only the leave.
  EXPECT_EQ(NextEvent(b_, &e), ev::kWheelDown);  // over the bar: to the bar's owner
  EXPECT_EQ(NextEvent(b_, nullptr, 5), ev::kNoEvent);
  EXPECT_EQ(input_.QueuedCount(), 0u);
}

TEST_F(EventsTest, RegionIdsWrapWithoutGivingALiveOneTwice) {
  const int first = input_.AddMouseRegion(a_, -1, -1, -1, -1);
  int last = first;
  // 32772 additions exceed the 32767 possible ids, so the numbering has to start over and step
  // past first, which is still alive. If first is 1, for example, 2 to 32767 take 32766 steps and
  // the remaining 6 give 2 to 7.
  for (int i = 0; i < 0x7FFF + 5; ++i) {
    const int id = input_.AddMouseRegion(b_, 0, 0, 0, 0);
    ASSERT_GT(id, 0);
    ASSERT_LE(id, 0x7FFF);
    ASSERT_NE(id, first);
    input_.RemoveMouseRegion(id);
    last = id;
  }
  EXPECT_LT(last, 10);  // it wrapped
}

TEST_F(EventsTest, PostedEventsAndTheQueueLimit) {
  input_.PostEvent(b_, 0x7777, 1, 2, 3, 0);
  // PostCode names no window, so the event goes to the focus window a_.
  input_.PostCode(ev::kAltDown);
  InputEvent e;
  EXPECT_EQ(NextEvent(b_, &e), 0x7777);
  EXPECT_EQ(e.param3, 3);
  EXPECT_EQ(NextEvent(a_), ev::kAltDown);
  // One post more than fits: the queue stays at its limit and the loss is made audible.
  for (size_t i = 0; i < kQueueLimit + 1; ++i) input_.PostEvent(b_, -600, 0, 0, 0, 0);
  EXPECT_EQ(input_.QueuedCount(), kQueueLimit);
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(heard_.back().frequency, 1044);  // the alert for the lost event
}

}  // namespace
}  // namespace jov::ui
