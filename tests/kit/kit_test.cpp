/*
 * Drives window operations on a headless screen and checks what the windows hold and what reaches
 * the device. Two views are used: ReadCell and Geometry look at a window's own buffer, which works
 * while it is hidden, and Row and Attr look at the device after a flush. A window starts hidden,
 * so the screen tests place it, show it and then read the device. Input runs the other way: events
 * queued on the device come out of NextInputEvent in order.
 */
#include "kit/kit.h"

#include <gtest/gtest.h>

#include "platform/console/headless_device.h"

namespace jov::kit {
namespace {

class KitTest : public ::testing::Test {
 protected:
  KitTest() : device_(clock_), kit_(device_, clock_) {
    // The slots get values that differ from one another and from 0x07, the value of an uncovered
    // screen cell here, so an attribute read from the screen tells which slot coloured it.
    kit_.SetSlot(1, 0x17);
    kit_.SetSlot(2, 0x70);
    kit_.SetSlot(3, 0x4E);
    kit_.SetSlot(11, 0x08);
  }
  std::string Row(int r) {
    kit_.Flush();
    return device_.RowText(r);
  }
  uint8_t Attr(int r, int c) {
    kit_.Flush();
    return device_.AttrAt(r, c);
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_;
  Kit kit_;
};

TEST_F(KitTest, NewWindowHoldsBlanksInItsSlotAndIsHidden) {
  const Handle h = kit_.OpenWindow(3, 10, 1);
  ASSERT_GE(h, 1);
  CellContent cell;
  ASSERT_EQ(kit_.ReadCell(h, 2, 9, cell), 0);
  EXPECT_EQ(cell.ch, 0);
  EXPECT_EQ(cell.slot, 1);
  EXPECT_EQ(cell.attr, 0x17);
  kit_.MoveWindow(h, 0, 0);
  EXPECT_EQ(Attr(0, 0), 0x07);  // not shown yet
  kit_.ShowWindow(h, true);
  EXPECT_EQ(Attr(0, 0), 0x17);
  EXPECT_EQ(Row(0).substr(0, 10), std::string(10, ' '));  // character 0 shows as a blank
}

TEST_F(KitTest, ShowingPutsOnTopAndHidingUncovers) {
  const Handle a = kit_.OpenWindow(1, 5, 1);
  const Handle b = kit_.OpenWindow(1, 5, 2);
  kit_.WriteText(a, 0, 0, -1, "AAAAA");
  kit_.WriteText(b, 0, 0, -1, "BBBBB");
  kit_.MoveWindow(a, 2, 0);
  kit_.MoveWindow(b, 2, 2);
  kit_.ShowWindow(a, true);
  kit_.ShowWindow(b, true);
  // Window a covers columns 0 to 4 and b columns 2 to 6, so the overlap in columns 2 to 4 belongs
  // to whichever was shown last.
  EXPECT_EQ(Row(2).substr(0, 8), "AABBBBB ");
  kit_.ShowWindow(a, true);  // to the top again
  EXPECT_EQ(Row(2).substr(0, 8), "AAAAABB ");
  kit_.ShowWindow(a, false);
  EXPECT_EQ(Row(2).substr(0, 8), "  BBBBB ");
  kit_.CloseWindow(b);
  EXPECT_EQ(Row(2).substr(0, 8), "        ");
}

TEST_F(KitTest, FrameTitleAndShadowAroundTheViewport) {
  const Handle h = kit_.OpenWindow(2, 6, 1);
  kit_.MoveWindow(h, 1, 1);
  kit_.SetFrame(h, 2, kSingleFrame);
  kit_.SetTitle(h, 3, "Hi", TitlePlace::Centre);
  kit_.SetShadow(h, 11);
  kit_.WriteText(h, 0, 0, -1, "abc");
  kit_.ShowWindow(h, true);
  // The frame lies outside the 2 by 6 viewport at row 1, column 1: it takes rows 0 to 3 and
  // columns 0 to 7. The two title letters leave four of the six top cells, two on each side.
  EXPECT_EQ(Row(0).substr(0, 10), "\xDA\xC4\xC4Hi\xC4\xC4\xBF  ");
  // The literal is split because a, b and c are hex digits and would be taken into the \xB3
  // escape.
  EXPECT_EQ(Row(1).substr(0, 10), "\xB3" "abc   \xB3  ");
  EXPECT_EQ(Row(3).substr(0, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9  ");
  EXPECT_EQ(Attr(0, 3), 0x4E);  // the title in its slot
  EXPECT_EQ(Attr(0, 0), 0x70);  // the frame in its slot
  // The shadow: two columns right of the frame from its second row, and the
  // row below from the third column; the rest of the screen untouched.
  EXPECT_EQ(Attr(0, 8), 0x07);
  EXPECT_EQ(Attr(1, 8), 0x08);
  EXPECT_EQ(Attr(1, 9), 0x08);
  EXPECT_EQ(Attr(4, 9), 0x08);
  EXPECT_EQ(Attr(4, 2), 0x08);
  EXPECT_EQ(Attr(4, 1), 0x07);
  EXPECT_EQ(Attr(4, 10), 0x07);
}

TEST_F(KitTest, ViewportShowsPartOfALargerBuffer) {
  const Handle h = kit_.OpenWindow(10, 20, 1);
  for (int r = 0; r < 10; ++r) kit_.WriteFormatted(h, r, 0, -1, "line%02d-abcdefghijk", r);
  // Two rows and five columns are shown from buffer row 3, column 4, which skips the word "line"
  // and starts at the row number.
  kit_.SetViewport(h, 2, 5, 3, 4);
  kit_.MoveWindow(h, 0, 0);
  kit_.ShowWindow(h, true);
  EXPECT_EQ(Row(0).substr(0, 6), "03-ab ");
  EXPECT_EQ(Row(1).substr(0, 6), "04-ab ");
  WindowGeometry g;
  ASSERT_EQ(kit_.Geometry(h, g), 0);
  EXPECT_EQ(g.bufferRows, 10);
  EXPECT_EQ(g.viewColumns, 5);
  EXPECT_EQ(g.firstRow, 3);
}

TEST_F(KitTest, WriteTextAdvancesTheCursorAndCutsAtTheRowEnd) {
  const Handle h = kit_.OpenWindow(2, 8, 1);
  kit_.SetCursor(h, 1, 2);
  // With column -1 the row argument 0 is not used either: the text goes to row 1, column 2. The
  // next write starts at column 4, and its slot -1 keeps the cell's slot 1.
  kit_.WriteText(h, 0, -1, 2, "xy");  // -1: at the cursor
  kit_.WriteText(h, 0, -1, -1, "z");
  CellContent cell;
  kit_.ReadCell(h, 1, 4, cell);
  EXPECT_EQ(cell.ch, 'z');
  EXPECT_EQ(cell.slot, 1);
  kit_.ReadCell(h, 1, 2, cell);
  EXPECT_EQ(cell.slot, 2);
  kit_.WriteText(h, 0, 5, -1, "123456");
  WindowGeometry g;
  kit_.Geometry(h, g);
  EXPECT_EQ(g.cursorColumn, 8);  // just past the last column
  kit_.ReadCell(h, 0, 7, cell);
  EXPECT_EQ(cell.ch, '3');
  EXPECT_EQ(kit_.WriteText(h, 2, 0, -1, "x"), kBadArgument);
}

TEST_F(KitTest, SlotChangeRecoloursItsCellsAtTheNextRedraw) {
  const Handle h = kit_.OpenWindow(1, 4, 1);
  kit_.MoveWindow(h, 0, 0);
  kit_.PaintAttribute(h, 0, 2, 2, 2);
  kit_.ShowWindow(h, true);
  EXPECT_EQ(Attr(0, 1), 0x17);
  EXPECT_EQ(Attr(0, 2), 0x70);
  // Cells keep their slot number and not just the colour, so one SetSlot and a redraw recolour
  // columns 2 and 3 while the slot 1 cells stay.
  kit_.SetSlot(2, 0x2A);
  kit_.RedrawScreen();
  EXPECT_EQ(Attr(0, 2), 0x2A);
  EXPECT_EQ(Attr(0, 3), 0x2A);
  EXPECT_EQ(Attr(0, 1), 0x17);
}

TEST_F(KitTest, CursorStackIsEightDeepPerWindow) {
  const Handle h = kit_.OpenWindow(10, 10, 1);
  const Handle other = kit_.OpenWindow(10, 10, 1);
  for (int i = 0; i < kCursorStackDepth; ++i) {
    kit_.SetCursor(h, i, i);
    ASSERT_EQ(kit_.PushCursor(h), 0);
  }
  EXPECT_EQ(kit_.PushCursor(h), kStackFull);
  EXPECT_EQ(kit_.PushCursor(other), 0);
  // The position (9, 9) was not pushed, so the pop has to bring back the last pushed one, (7, 7).
  // Seven more pops empty the stack and the next one fails.
  kit_.SetCursor(h, 9, 9);
  ASSERT_EQ(kit_.PopCursor(h), 0);
  WindowGeometry g;
  kit_.Geometry(h, g);
  EXPECT_EQ(g.cursorRow, 7);
  for (int i = 0; i < kCursorStackDepth - 1; ++i) kit_.PopCursor(h);
  EXPECT_EQ(kit_.PopCursor(h), kBadArgument);
}

TEST_F(KitTest, SelectedWindowOwnsTheHardwareCursor) {
  const Handle a = kit_.OpenWindow(3, 10, 1);
  const Handle b = kit_.OpenWindow(3, 10, 1);
  kit_.MoveWindow(a, 5, 10);
  kit_.MoveWindow(b, 12, 0);
  kit_.ShowWindow(a, true);
  kit_.ShowWindow(b, true);
  kit_.CursorOn(a, true);
  kit_.SetCursor(a, 1, 3);
  // The result is the window selected before: 0 at first, as showing a window does not select it,
  // and then a.
  EXPECT_EQ(kit_.SelectWindow(a), 0);
  kit_.Flush();
  EXPECT_TRUE(device_.Screen().cursorVisible);
  EXPECT_EQ(device_.Screen().cursorRow, 6);
  EXPECT_EQ(device_.Screen().cursorColumn, 13);
  EXPECT_EQ(kit_.SelectWindow(b), a);
  kit_.Flush();
  EXPECT_FALSE(device_.Screen().cursorVisible);  // b has its cursor off
}

TEST_F(KitTest, HandlesAreReusedAndLimited) {
  std::vector<Handle> handles;
  for (int i = 0; i < kMaxWindows; ++i) {
    const Handle h = kit_.OpenWindow(1, 1, 1);
    ASSERT_GE(h, 1);
    handles.push_back(h);
  }
  EXPECT_EQ(kit_.OpenWindow(1, 1, 1), kTooManyWindows);
  // With the table full, the closed handle is the one free place, so the next window must get it.
  kit_.CloseWindow(handles[10]);
  EXPECT_EQ(kit_.OpenWindow(1, 1, 1), handles[10]);
  EXPECT_EQ(kit_.CloseWindow(999), kBadHandle);
  EXPECT_EQ(kit_.OpenWindow(0, 5, 1), kBadArgument);
  EXPECT_EQ(kit_.OpenWindow(5, 5, 65), kBadArgument);
}

TEST_F(KitTest, ScrollUpAndClearFillWithTheWindowsBlanks) {
  const Handle h = kit_.OpenWindow(3, 3, 1);
  kit_.WriteText(h, 0, 0, 2, "abc");
  kit_.WriteText(h, 1, 0, 2, "def");
  kit_.WriteText(h, 2, 0, 2, "ghi");
  // Row 2 is refilled with character 0 in the window's slot 1, not in slot 2, which the scrolled
  // text used.
  kit_.ScrollUp(h, 1);
  CellContent cell;
  kit_.ReadCell(h, 0, 0, cell);
  EXPECT_EQ(cell.ch, 'd');
  kit_.ReadCell(h, 2, 0, cell);
  EXPECT_EQ(cell.ch, 0);
  EXPECT_EQ(cell.slot, 1);
  kit_.SetCursor(h, 0, 1);
  kit_.ClearToEndOfWindow(h);
  kit_.ReadCell(h, 0, 0, cell);
  EXPECT_EQ(cell.ch, 'd');
  kit_.ReadCell(h, 1, 0, cell);
  EXPECT_EQ(cell.ch, 0);
}

TEST_F(KitTest, ReportsKeysShiftChangesAndMouseInTextCells) {
  device_.Key('a').Shift(console::kAlt).Key(0x2100, console::kAlt).Shift(0).Mouse(3, 4, console::kLeftButton)
      .Mouse(3, 4, console::kLeftButton);  // no change: not reported
  KitEvent e;
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::Key);
  EXPECT_EQ(e.key, 'a');
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::ShiftChange);
  EXPECT_EQ(kit_.ShiftFlags(), console::kAlt);
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.key, 0x2100);
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.shift, 0);
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::Mouse);
  EXPECT_EQ(e.row, 3);
  EXPECT_EQ(e.buttons, console::kLeftButton);
  EXPECT_FALSE(kit_.NextInputEvent(e, 0));
}

TEST_F(KitTest, ReportsPastesAndWheelSteps) {
  kit_.SetPointerRowRange(0, 24);
  device_.Paste(U"two\nlines").PasteTooLong().Wheel(30, 7, -1).Wheel(2, 3, 1);
  KitEvent e;
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::Paste);
  EXPECT_EQ(e.text, U"two\nlines");
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::PasteTooLong);
  // The same event object is reused, so the text of the paste before must be cleared here.
  EXPECT_TRUE(e.text.empty());
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.kind, KitEvent::Kind::Wheel);
  EXPECT_EQ(e.wheel, -1);
  EXPECT_EQ(e.row, 24);  // kept inside the pointer's rows
  EXPECT_EQ(e.column, 7);
  ASSERT_TRUE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(e.wheel, 1);
  EXPECT_EQ(kit_.PointerRow(), 2);
  EXPECT_FALSE(kit_.NextInputEvent(e, 0));

  // Without keys reported no paste is; without buttons no wheel, though
  // the pointer follows it.
  kit_.SetInputMask(kReportShift | kReportMouseMove);
  device_.Paste(U"x").Wheel(5, 6, 1);
  EXPECT_FALSE(kit_.NextInputEvent(e, 0));
  EXPECT_EQ(kit_.PointerRow(), 5);
  EXPECT_EQ(kit_.PointerColumn(), 6);
}

TEST_F(KitTest, TextForTheTerminalClipboardGoesWithTheNextFlush) {
  const std::string line = "x\x1a\x82";  // x, the arrow and e acute of the code page
  ASSERT_EQ(kit_.CopyToTerminalClipboard({line, "", "end"}), 0);
  EXPECT_TRUE(device_.ClipboardTexts().empty());
  kit_.Flush();
  // Lines are joined with a line feed between them and none at the end, and the code page
  // characters arrive as UTF-8.
  EXPECT_EQ(device_.ClipboardTexts(), (std::vector<std::string>{"x\u2192\u00e9\n\nend"}));
  kit_.Flush();
  EXPECT_EQ(device_.ClipboardTexts().size(), 1u);  // sent once

  // Two halves make exactly the limit, and the line feed between them goes one over; dropping one
  // letter lands on the limit, which is still accepted. This needs an even limit. The refused text
  // must not be sent, so the device holds two texts in the end.
  const std::string half(kClipboardLimit / 2, 'a');
  EXPECT_EQ(kit_.CopyToTerminalClipboard({half, half}), kBadArgument);  // one line feed too many
  EXPECT_EQ(kit_.CopyToTerminalClipboard({half, half.substr(1)}), 0);
  kit_.Flush();
  ASSERT_EQ(device_.ClipboardTexts().size(), 2u);
  EXPECT_EQ(device_.ClipboardTexts()[1].size(), kClipboardLimit);
}

TEST_F(KitTest, TooSmallTerminalShowsANotice) {
  console::HeadlessDevice small(clock_, 12, 40);
  Kit kit(small, clock_);
  kit.SetVideoMode(kModeColour, 25);
  kit.Flush();
  std::string all;
  for (int r = 0; r < 12; ++r) all += small.RowText(r);
  EXPECT_NE(all.find("Jovix needs a terminal"), std::string::npos);
  EXPECT_NE(all.find("25 rows"), std::string::npos);
}

}  // namespace
}  // namespace jov::kit
