/*
 * Checks how the rows of the screen are shared among stacked windows, on plain WindowPlace records
 * without a console. A window takes a title row and at least one text row, and each title follows
 * directly on the bottom row above it. The tests build a Stack, pass its pointers to the function
 * under test and compare the places afterwards. Setting the immediate window's height also notes
 * in its neighbours what they lent, and ReleaseRows depends on those notes.
 */
#include "editor/window_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"

namespace jov::editor {
namespace {

using Rows = std::vector<std::pair<int, int>>;  // title row, bottom row of each window

// A stack of windows (a bottom row of 0: not placed yet).
struct Stack {
  explicit Stack(const std::vector<WindowPlace>& windows) : places(windows) {
    // The pointers lead into places, so places must not grow once they are taken. A copied Stack
    // would still point into the one it was copied from.
    for (WindowPlace& w : places) pointers.push_back(&w);
  }
  Rows Now() const {
    Rows rows;
    for (const WindowPlace& w : places) rows.emplace_back(w.titleRow, w.bottomRow);
    return rows;
  }
  std::vector<WindowPlace> places;
  std::vector<WindowPlace*> pointers;
  Messages messages;
};

WindowPlace V(int title, int bottom) { return {WindowKind::Variable, static_cast<int16_t>(title), static_cast<int16_t>(bottom)}; }
WindowPlace Imm(int title = 0, int bottom = 0) {
  return {WindowKind::Immediate, static_cast<int16_t>(title), static_cast<int16_t>(bottom)};
}

struct HeightCase {
  const char* name;
  ScreenArea area;
  std::vector<WindowPlace> windows;
  size_t window;
  int height;
  Rows after;
};

class SetWindowHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(SetWindowHeightTest, TakesRowsAboveThenBelow) {
  const HeightCase& c = GetParam();
  Stack stack(c.windows);
  EXPECT_EQ(SetWindowHeight(stack.messages, stack.pointers, c.window, c.height, c.area), kOk);
  EXPECT_EQ(stack.Now(), c.after);
  EXPECT_TRUE(stack.places[c.window].layout);
}

// A height counts text rows only, so height 5 needs six rows with the title. In
// NearestAboveFirstThenFarther the window at 20 to 23 gives two and keeps a title and one text
// row; the first window gives the other four and ends at 15 instead of 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetWindowHeightTest,
    ::testing::Values(
        HeightCase{"OnlyWindowFillsTheScreenBelowTheCharacterBar", {25, true}, {V(0, 0)}, 0, 100, {{2, 23}}},
        HeightCase{"ImmediateTakesItsRowsAndTitleFromAbove", {25, false}, {V(1, 23), Imm()}, 1, 3,
                   {{1, 19}, {20, 23}}},
        HeightCase{"SplitHalvesTheWindowAbove", {25, false}, {V(1, 21), V(0, 0), Imm(22, 23)}, 1, 10,
                   {{1, 10}, {11, 21}, {22, 23}}},
        HeightCase{"NearestAboveFirstThenFarther", {25, false}, {V(1, 19), V(20, 23), Imm()}, 2, 5,
                   {{1, 15}, {16, 17}, {18, 23}}},
        HeightCase{"FromBelowWhenAboveHasNone", {25, false}, {V(1, 2), V(3, 23)}, 0, 5, {{1, 6}, {7, 23}}},
        HeightCase{"CappedSoEveryOtherWindowKeepsARow", {25, false}, {V(1, 21), V(22, 23)}, 0, 50,
                   {{1, 21}, {22, 23}}},
        HeightCase{"SmallerHeightGivesRowsUp", {25, false}, {V(1, 10), V(11, 23)}, 1, 5, {{1, 17}, {18, 23}}}),
    CaseName());

TEST(WindowStackTest, TheRowsLentToTheImmediateWindowComeBackWhenItCloses) {
  const ScreenArea area{25, false};
  Stack stack({V(1, 19), V(20, 23), Imm()});
  ASSERT_EQ(SetWindowHeight(stack.messages, stack.pointers, 2, 5, area), kOk);
  EXPECT_EQ(stack.places[0].lentToImmediate, 4);
  EXPECT_EQ(stack.places[1].lentToImmediate, 2);
  ReleaseRows(stack.pointers, 2, area);
  // ReleaseRows leaves the place of the released window itself as it was, which is why its rows 18
  // to 23 still overlap the others here.
  EXPECT_EQ(stack.Now(), (Rows{{1, 19}, {20, 23}, {18, 23}}));
  EXPECT_EQ(stack.places[0].lentToImmediate, 0);
}

TEST(WindowStackTest, AClosedVariableWindowGivesItsRowsToItsNeighbour) {
  const ScreenArea area{25, false};
  Stack split({V(1, 10), V(11, 23)});
  // The rows go to the window above, whose bottom row moves down. The first window has none above
  // it, so below its rows go to the next one, whose title moves up to row 1.
  ReleaseRows(split.pointers, 1, area);
  EXPECT_EQ(split.places[0].bottomRow, 23);
  Stack first({V(1, 10), V(11, 23)});
  ReleaseRows(first.pointers, 0, area);
  EXPECT_EQ(first.places[1].titleRow, 1);
}

TEST(WindowStackTest, NoRoomForAnotherWindowIsAnInternalError) {
  std::vector<int> reported;
  std::vector<WindowPlace> windows;
  // Eleven windows of a title and one text row fill rows 1 to 22. None can give a row, and the one
  // left over is too few for another window.
  for (int i = 0; i < 11; ++i) windows.push_back(V(1 + 2 * i, 2 + 2 * i));
  windows.push_back(Imm());
  Stack stack(windows);
  stack.messages.SetScreenReporter([&](const ReportText& r) { reported.push_back(r.number); });
  EXPECT_EQ(SetWindowHeight(stack.messages, stack.pointers, 11, 3, {25, false}), msg::kFatalError);
  EXPECT_EQ(reported, std::vector<int>{300});
}

struct ResizeCase {
  const char* name;
  std::vector<WindowPlace> windows;
  size_t window;
  int d;
  Rows after;
};

class ResizeWindowTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeWindowTest, MovesOneRowBetweenNeighbours) {
  Stack stack(GetParam().windows);
  EXPECT_EQ(ResizeWindow(stack.messages, stack.pointers, GetParam().window, GetParam().d, {25, false}), kOk);
  EXPECT_EQ(stack.Now(), GetParam().after);
}

// A reduction stops at one text row: the window at 21 to 23, asked to give five rows, gives one
// and stays at 22 to 23.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeWindowTest,
    ::testing::Values(ResizeCase{"EnlargeOnlyWindow", {V(1, 23)}, 0, 1, {{1, 23}}},
                      ResizeCase{"EnlargeTakesFromAbove", {V(1, 10), V(11, 23)}, 1, 1, {{1, 9}, {10, 23}}},
                      ResizeCase{"EnlargeFirstTakesFromBelow", {V(1, 10), V(11, 23)}, 0, 1, {{1, 11}, {12, 23}}},
                      ResizeCase{"ReduceGivesToTheWindowAbove", {V(1, 10), V(11, 23)}, 1, -1, {{1, 11}, {12, 23}}},
                      ResizeCase{"ReduceFirstGivesToTheWindowBelow", {V(1, 10), V(11, 23)}, 0, -1,
                                 {{1, 9}, {10, 23}}},
                      ResizeCase{"ReduceOneTextRowDoesNothing", {V(1, 21), V(22, 23)}, 1, -1, {{1, 21}, {22, 23}}},
                      ResizeCase{"ReduceKeepsOneTextRow", {V(1, 20), V(21, 23)}, 1, -5, {{1, 21}, {22, 23}}}),
    CaseName());

struct FitCase {
  const char* name;
  std::vector<WindowPlace> windows;
  ScreenArea area;
  Rows after;
};

class FitToScreenTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToScreenTest, TheLastVariableWindowFollowsTheScreenFirst) {
  Stack stack(GetParam().windows);
  FitToScreen(stack.pointers, GetParam().area);
  EXPECT_EQ(stack.Now(), GetParam().after);
}

// The last window ends two rows short of the screen height, at 23 of 25 or 33 of 35. In
// ShorterScreenShrinksTheLowerVariableWindow 25 rows must go: the lower variable window gives 18,
// the immediate window six and the first window one. The first two are then down to a title and
// one text row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitToScreenTest,
    ::testing::Values(
        FitCase{"TallerScreenGrowsTheEditWindowNotTheImmediate", {V(2, 19), Imm(20, 23)}, {35, true},
                {{2, 29}, {30, 33}}},
        FitCase{"ShorterScreenShrinksTheLowerVariableWindow", {V(1, 20), V(21, 40), Imm(41, 48)}, {25, false},
                {{1, 19}, {20, 21}, {22, 23}}},
        FitCase{"AtOneRowTheOthersGiveFromTheBottomUp", {V(1, 30), V(31, 32), Imm(33, 48)}, {25, false},
                {{1, 19}, {20, 21}, {22, 23}}},
        FitCase{"SameHeightChangesNothing", {V(1, 19), Imm(20, 23)}, {25, false}, {{1, 19}, {20, 23}}}),
    CaseName());

TEST(WindowStackTest, ADraggedTitleStopsWhenTheWindowAboveHasOneTextRow) {
  Stack stack({V(1, 11), V(12, 23)});
  EXPECT_TRUE(MoveTitle(stack.pointers, 1, 3));
  EXPECT_EQ(stack.Now(), (Rows{{1, 2}, {3, 23}}));
  // Title row 2 would leave the window above without a text row, and title row 23 would leave this
  // one without any.
  EXPECT_FALSE(MoveTitle(stack.pointers, 1, 2));
  EXPECT_FALSE(MoveTitle(stack.pointers, 1, 23));
  EXPECT_TRUE(MoveTitle(stack.pointers, 1, 22));
  EXPECT_EQ(stack.Now(), (Rows{{1, 21}, {22, 23}}));
  // The topmost title cannot be dragged, as no window above it could take the rows.
  EXPECT_FALSE(MoveTitle(stack.pointers, 0, 5));
}

}  // namespace
}  // namespace jov::editor
