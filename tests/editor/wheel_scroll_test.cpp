// The mouse wheel over the edit windows.

#include "editor/wheel_scroll.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion_files.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

class WheelScrollTest : public WindowFixture {
 protected:
  WheelScrollTest() {
    settings_.SetValue(SettingId::CommentAlign, 0);
    EXPECT_EQ(windows_.SetUp(), kOk);
  }
  // Sixty lines in the active window, the view and the cursor back at the
  // top (by PgUp, a window height at a time).
  void FillAndGoToTop() {
    std::u32string text;
    for (int i = 0; i < 60; ++i) text += U"L" + std::u32string(1, U'0' + i / 10) + std::u32string(1, U'0' + i % 10) + U"\n";
    device_.Paste(text);
    for (int i = 0; i < 8; ++i) device_.Key(keys::kPgUp);
    RunUntilIdle();
    ASSERT_EQ(View(windows_.Active()).top, 0);
    ASSERT_EQ(View(windows_.Active()).cursorRow, 0);
  }
  static ViewState View(ManagedWindow& w) { return GetView(w.edit); }
};

TEST_F(WheelScrollTest, ThreeRowsAStepTheCursorKeptInTheView) {
  FillAndGoToTop();
  ManagedWindow& w = windows_.Active();
  const int height = View(w).height;
  device_.Wheel(5, 10, 1);
  RunUntilIdle();
  EXPECT_EQ(View(w).top, 3);
  EXPECT_EQ(View(w).cursorRow, 3);  // pushed down with the top row
  device_.Wheel(5, 10, 1).Wheel(5, 10, -1);
  RunUntilIdle();
  EXPECT_EQ(View(w).top, 3);
  EXPECT_EQ(View(w).cursorRow, 6);  // stays where it is while it is in view
  for (int i = 0; i < 30; ++i) device_.Wheel(5, 10, 1);
  RunUntilIdle();
  EXPECT_EQ(View(w).top, 61 - height);  // no further than the row after the last line
  EXPECT_EQ(View(w).cursorRow, 61 - height);
  for (int i = 0; i < 30; ++i) device_.Wheel(5, 10, -1);
  RunUntilIdle();
  EXPECT_EQ(View(w).top, 0);
  EXPECT_EQ(View(w).cursorRow, height - 1);
}

TEST_F(WheelScrollTest, ALineTheCursorIsPushedOffIsCommitted) {
  const ConversionFiles files("dup\n", settings_);
  windows_.State().commands = &files.conversions;
  FillAndGoToTop();
  ManagedWindow& w = windows_.Active();
  device_.Key(keys::kDown).Key(keys::kDown).Key(keys::kDown).Key(keys::kDown).Keys("dup ");
  device_.Wheel(5, 10, 1);  // the cursor on row 4 stays in view
  RunUntilIdle();
  EXPECT_EQ(LineOf(w, 4), "dup L04");
  EXPECT_TRUE(windows_.State().lineDirty);
  device_.Wheel(5, 10, 1).Wheel(5, 10, -1);  // pushed to row 6, then left there
  RunUntilIdle();
  EXPECT_EQ(LineOf(w, 4), "DUP L04");
  EXPECT_FALSE(windows_.State().lineDirty);
  EXPECT_EQ(View(w).cursorRow, 6);
  EXPECT_EQ(w.edit.lineAtEntry, "L06");
}

TEST_F(WheelScrollTest, TheWindowUnderThePointerScrollsAndTheActiveOneStays) {
  FillAndGoToTop();
  windows_.ToggleSplit();
  ASSERT_EQ(windows_.WindowCount(), 2u);
  ManagedWindow& upper = windows_.WindowAt(0);
  ManagedWindow& lower = windows_.WindowAt(1);
  ASSERT_EQ(&windows_.Active(), &lower);
  const ViewState lowerBefore = View(lower);
  device_.Wheel(upper.place.bottomRow, 20, 1);
  RunUntilIdle();
  EXPECT_EQ(&windows_.Active(), &lower);
  EXPECT_EQ(View(upper).top, 3);
  EXPECT_EQ(View(upper).cursorRow, 3);
  EXPECT_EQ(View(lower).top, lowerBefore.top);
  EXPECT_EQ(View(lower).cursorRow, lowerBefore.cursorRow);
  // Over the active window's scroll bar, the active window scrolls.
  FillAndGoToTop();  // the new window shows the variable as it was stored: empty
  device_.Wheel(lower.place.bottomRow - 1, 79, 1);
  RunUntilIdle();
  EXPECT_EQ(View(lower).top, 3);
}

}  // namespace
}  // namespace jov::editor
