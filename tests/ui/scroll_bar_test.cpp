#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

using console::kLeftButton;
using namespace jov::keys;

// A bar of 10 cells in its own window at screen row 5, column 70: the up
// arrow on row 5, the track on rows 6 to 13, the down arrow on row 14.
class ScrollBarTest : public UiFixture {
 protected:
  ScrollBarTest() {
    owner_ = kit_.OpenWindow(10, 60, slot::kEditWinText);
    input_.SetFocusWindow(owner_);
    bar_ = input_.CreateScrollBar(owner_, 0, 5, 70, 10, slot::kWinFrame);
    input_.DrawScrollBar(bar_);
  }
  std::string BarCells() {
    std::string s;
    for (int r = 5; r < 15; ++r) s.push_back(Row(r)[70]);
    return s;
  }
  // Polls the owner `polls` times; the ticks at which `code` arrived.
  std::vector<uint32_t> TicksOf(int code, int polls) {
    std::vector<uint32_t> ticks;
    for (int i = 0; i < polls; ++i) {
      if (input_.GetEvent(owner_, nullptr) == code) ticks.push_back(clock_.Ticks());
    }
    return ticks;
  }
  kit::Handle owner_ = 0;
  int bar_ = 0;
};

TEST_F(ScrollBarTest, DrawnAsArrowsTrackAndThumb) {
  ASSERT_GT(bar_, 0);
  EXPECT_EQ(BarCells(), "\x18\xDB\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x19");
}

TEST_F(ScrollBarTest, PositionFollowsValueOfRange) {
  struct Case {
    int value, range, position;
  };
  // Maximum position 7: position = (value * 256 / range + 1) * 7 / 256.
  const Case cases[] = {{50, 100, 3}, {100, 100, 7}, {0, 100, 0}, {5, 0, 0}, {-5, 10, 0}, {500, 100, 7}};
  for (const Case& c : cases) {
    input_.SetScrollBarPosition(bar_, c.value, c.range);
    EXPECT_EQ(input_.ScrollBarPosition(bar_), c.position) << c.value << " of " << c.range;
    const std::string cells = BarCells();
    EXPECT_EQ(cells.find('\xDB'), static_cast<size_t>(1 + c.position));
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\xDB'), 1);
  }
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndTrackReachTheOwner) {
  input_.SetScrollBarPosition(bar_, 50, 100);  // thumb on row 9
  device_.Click(5, 70).Click(14, 70).Click(7, 70).Click(12, 70);
  InputEvent e;
  EXPECT_EQ(NextEvent(owner_, &e), ev::kLineUp);
  EXPECT_EQ(e.param3, bar_);
  EXPECT_EQ(NextEvent(owner_), ev::kLineDown);
  EXPECT_EQ(NextEvent(owner_, &e), kPgUp);  // the page areas arrive as keys
  EXPECT_EQ(e.code, ev::kPageUp);
  EXPECT_EQ(NextEvent(owner_), kPgDn);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAfterEightTicksThenEveryTwoUntilThePointerLeaves) {
  device_.Mouse(14, 70, kLeftButton);
  // Each empty poll lets one tick pass: the press at tick 0, repeats from 8.
  EXPECT_EQ(TicksOf(ev::kLineDown, 14), (std::vector<uint32_t>{0, 8, 10, 12}));
  device_.Mouse(13, 70, kLeftButton);  // off the arrow onto the track
  EXPECT_TRUE(TicksOf(ev::kLineDown, 10).empty());
  device_.Mouse(14, 70, kLeftButton);  // back on it
  EXPECT_FALSE(TicksOf(ev::kLineDown, 5).empty());
  device_.Mouse(14, 70, 0);
  TicksOf(ev::kLineDown, 1);
  EXPECT_TRUE(TicksOf(ev::kLineDown, 20).empty());
}

TEST_F(ScrollBarTest, DraggingTheThumbReportsPositionsOfTwoHundredFiftySix) {
  device_.Mouse(6, 70, kLeftButton).Mouse(9, 70, kLeftButton).Mouse(20, 70, kLeftButton).Mouse(20, 70, 0);
  InputEvent e;
  EXPECT_EQ(NextEvent(owner_, &e), ev::kThumbMove);
  EXPECT_EQ(e.param1, 3 * 256 / 7);  // row 9 is cell 4: position 3
  EXPECT_EQ(NextEvent(owner_, &e), ev::kThumbMove);
  EXPECT_EQ(e.param1, 256);  // past the bottom: the last position
  EXPECT_EQ(NextEvent(owner_, &e), ev::kThumbRelease);
  EXPECT_EQ(e.param1, 256);
  EXPECT_EQ(input_.ScrollBarPosition(bar_), 7);
  // The capture of the drag is gone: a click elsewhere reaches no bar.
  device_.Click(5, 10);
  EXPECT_EQ(NextEvent(owner_, nullptr, 5), ev::kNoEvent);
}

TEST_F(ScrollBarTest, BarsThatCannotBeAreRefused) {
  EXPECT_EQ(input_.CreateScrollBar(owner_, 0, 0, 0, 3, slot::kWinFrame), 0);    // shorter than 4
  EXPECT_EQ(input_.CreateScrollBar(owner_, 0, 20, 0, 6, slot::kWinFrame), 0);   // past the last row
  EXPECT_GT(input_.CreateScrollBar(owner_, 0, 19, 0, 6, slot::kWinFrame), 0);   // ends on row 24
}

TEST_F(ScrollBarTest, BarInsideAWindowUsesItsScreenPosition) {
  const kit::Handle box = kit_.OpenWindow(8, 20, slot::kBoxText);
  kit_.MoveWindow(box, 10, 30);
  kit_.ShowWindow(box, true);
  const int inner = input_.CreateScrollBar(owner_, box, 1, 19, 6, slot::kBoxText);
  input_.DrawScrollBar(inner);
  EXPECT_EQ(Row(11)[49], '\x18');
  EXPECT_EQ(Row(16)[49], '\x19');
  device_.Click(16, 49);
  EXPECT_EQ(NextEvent(owner_), ev::kLineDown);
}

TEST_F(ScrollBarTest, DestroyingABarDropsItsQueuedEvents) {
  device_.Click(5, 70).Key('k');
  for (int i = 0; i < 4; ++i) input_.GetEvent(kPollOnly, nullptr);
  EXPECT_EQ(input_.DestroyScrollBar(bar_), 0);
  EXPECT_EQ(NextEvent(owner_), 'k');
  EXPECT_EQ(Row(5)[70], ' ');
}

}  // namespace
}  // namespace jov::ui
