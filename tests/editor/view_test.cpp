/*
 * Checks how the cursor and the view of an edit window are kept in range and scrolled. The fixture
 * opens one window and fills it with 40 equal lines; the tests move it with the view's functions
 * and read the outcome back through GetView. Rows count from 0, so row 40, just after the text, is
 * still a place for the cursor.
 */
#include "editor/view.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editor/text_buffer.h"

namespace jov::editor {
namespace {

// A window of 10 rows over 40 lines.
class ViewTest : public EditorFixture {
 protected:
  ViewTest() {
    EditWindow& w = Open();
    EXPECT_EQ(EnsureRows(state_, w, 40, true), 0);
    Fill(std::vector<std::string>(40, "LINE"));
  }
  std::pair<int, int> TopAndCursorRow() const {
    const ViewState v = GetView(*window_);
    return {v.top, v.cursorRow};
  }
};

TEST_F(ViewTest, TheCursorReachesTheRowAfterTheLastLine) {
  SetCursorClamped(*window_, 100, 200);
  EXPECT_EQ(GetView(*window_).cursorRow, 40);
  EXPECT_EQ(GetView(*window_).cursorColumn, 77);
  SetCursorClamped(*window_, -3, -1);
  EXPECT_EQ(GetView(*window_).cursorRow, 0);
  EXPECT_EQ(GetView(*window_).cursorColumn, 0);
}

TEST_F(ViewTest, TheViewStopsWhereTheRowAfterTheLastLineIsAtTheBottom) {
  SetViewClamped(*window_, 100, 0);
  // Rows 0 to 40 make 41, and 41 less the window's 10 leaves 31 as the last top row.
  EXPECT_EQ(GetView(*window_).top, 31);
  SetViewClamped(*window_, -5, 0);
  EXPECT_EQ(GetView(*window_).top, 0);
}

struct ScrollCase {
  const char* name;
  int cursorRow;
  int rows;
  bool keepCursor;
  std::pair<int, int> topAndCursor;
};

class ScrollByTest : public ViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollByTest, MovesTheViewAndTheCursorWithIt) {
  SetCursorClamped(*window_, GetParam().cursorRow, 2);
  ScrollToCursor(*window_);
  ScrollBy(*window_, GetParam().rows, GetParam().keepCursor);
  EXPECT_EQ(TopAndCursorRow(), GetParam().topAndCursor);
  EXPECT_EQ(GetView(*window_).cursorColumn, 2);
}

// Without keepCursor the cursor moves even where the view cannot: from row 3, ten rows up is
// clamped to 0 while top stays 0. With keepCursor it moves only when the view leaves it behind.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollByTest,
                         ::testing::Values(ScrollCase{"PageDown", 3, 10, false, {10, 13}},
                                           ScrollCase{"PageDownAtTheEnd", 38, 10, false, {31, 40}},
                                           ScrollCase{"PageUpAtTheTop", 3, -10, false, {0, 0}},
                                           ScrollCase{"KeptCursorStaysInTheView", 3, 1, true, {1, 3}},
                                           ScrollCase{"KeptCursorLeavingTheViewTakesItsEdge", 0, 2, true, {2, 2}},
                                           ScrollCase{"KeptCursorAtTheBottomEdge", 9, -1, true, {0, 9}}),
                         CaseName());

}  // namespace
}  // namespace jov::editor
