/*
 * Runs the window manager on a headless console of 25 rows and checks which rows the windows take,
 * which one is active and which variable it shows. Places() lists the title row and bottom row of
 * each window from the top down, so neighbours must join without a gap. Typed keys are only a
 * script for the device: RunUntilIdle has to run the main loop before their effect can be checked.
 * The title line tests need none of this and call the title functions directly.
 */
#include "editor/window_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/window_title.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

using Rows = std::vector<std::pair<int, int>>;
using namespace std::string_literals;

class WindowManagerTest : public WindowFixture {
 protected:
  WindowManagerTest() { EXPECT_EQ(windows_.SetUp(), kOk); }
};

class CharBarScreenTest : public WindowFixture {
 protected:
  // The base constructor has to be told about the character bar, because it writes the setting
  // before it sets up the user interface. The first window then starts at row 2 instead of row 1.
  CharBarScreenTest() : WindowFixture(true) { EXPECT_EQ(windows_.SetUp(), kOk); }
};

TEST_F(CharBarScreenTest, TheFirstWindowFillsTheScreenBelowTheCharacterBar) {
  EXPECT_EQ(Places(), (Rows{{2, 23}}));
  ManagedWindow& w = windows_.Active();
  const std::string title = Row(2);
  // The topmost title line ends in 218 and 191. The title of a window below another starts with
  // 195 instead, as the split test checks.
  EXPECT_EQ(static_cast<uint8_t>(title.front()), 218);
  EXPECT_EQ(static_cast<uint8_t>(title.back()), 191);
  const std::string expected = " UNTITLED.APP: " + w.edit.variable->path + " ";
  EXPECT_NE(title.find(expected), std::string::npos) << title;
  EXPECT_EQ(static_cast<uint8_t>(Row(3).front()), 179);
  EXPECT_EQ(ui_.status.DefaultText().substr(0, 20), std::string(kEditStatusText).substr(0, 20));
}

struct TitleCase {
  const char* name;
  WindowKind kind;
  std::string path;
  bool linked;
  std::string text;
};

class TitleTextTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTextTest, NamesTheWindowWithinTheLine) {
  const TitleCase& c = GetParam();
  EditWindow w;
  w.kind = c.kind;
  Variable v;
  v.path = c.path;
  v.linked = c.linked ? 1 : 0;
  if (c.kind == WindowKind::Variable) w.variable = &v;
  // A help window shows no variable; its title comes from lineAtEntry.
  if (c.kind == WindowKind::Help) w.lineAtEntry = c.path;
  const std::string text = TitleText(w, "C:\\WORK\\LONGNAME.APP");
  EXPECT_EQ(text, c.text);
  const TitleLine line = BuildTitleLine(text, false, true);
  EXPECT_EQ(line.chars.front(), 195);
  EXPECT_EQ(line.chars.back(), 180);
  // The text is centred in the 78 columns between the two frame characters. " LONGNAME.APP:
  // GAME/LEVEL " has 26 characters, so (78 - 26) / 2 = 26 columns come before it and it starts at
  // index 27.
  EXPECT_EQ(std::string(line.chars.begin() + 1 + (78 - static_cast<long>(text.size())) / 2,
                        line.chars.begin() + 1 + (78 - static_cast<long>(text.size())) / 2 + static_cast<long>(text.size())),
            text);
}

// Long names are cut so that the text with its blanks fits 78 columns: 15 characters before the
// path, 62 of the path and a blank, or 76 of a help topic between two blanks. In the cut path
// nothing is left of the " (Linked)" mark.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTextTest,
    ::testing::Values(TitleCase{"Variable", WindowKind::Variable, "GAME/LEVEL", false, " LONGNAME.APP: GAME/LEVEL "},
                      TitleCase{"Linked", WindowKind::Variable, "NOTES", true, " LONGNAME.APP: NOTES (Linked) "},
                      TitleCase{"LongPathCut", WindowKind::Variable, std::string(90, 'P'), true,
                                " LONGNAME.APP: " + std::string(62, 'P') + " "},
                      TitleCase{"Immediate", WindowKind::Immediate, "", false, " Vexon Immediate "},
                      TitleCase{"HelpTopicCut", WindowKind::Help, std::string(90, 'H'), false,
                                " " + std::string(76, 'H') + " "}),
    [](const ::testing::TestParamInfo<TitleCase>& c) { return std::string(c.param.name); });

TEST(TitleLineTest, ActiveAndInactiveTitlesHaveTheirColours) {
  const TitleLine active = BuildTitleLine(" A ", true, true);
  const TitleLine inactive = BuildTitleLine(" A ", true, false);
  // (78 - 3) / 2 rounds down to 37, so the leading blank lands at index 38 and the letter at 39.
  // The odd column of fill goes to the right.
  EXPECT_EQ(active.chars[38], ' ');
  EXPECT_EQ(active.chars[39], 'A');
  EXPECT_EQ(active.slots[39], ui::slot::kWinTitleSelect);
  EXPECT_EQ(inactive.slots[39], ui::slot::kWinTitle);
  EXPECT_EQ(active.slots[0], ui::slot::kWinFrame);
  EXPECT_EQ(active.chars[1], 196);
}

TEST_F(WindowManagerTest, TheImmediateWindowTakesItsRowsAndGivesThemBack) {
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  windows_.ToggleImmediateWindow();
  EXPECT_EQ(Places(), (Rows{{1, 19}, {20, 23}}));
  EXPECT_EQ(windows_.Active().edit.kind, WindowKind::Immediate);
  EXPECT_TRUE(settings_.IsOn(SettingId::ShowImmedWin));
  EXPECT_NE(Row(20).find(" Vexon Immediate "), std::string::npos);

  // Enlarged, it keeps the new height for the next time.
  windows_.ResizeWindow(windows_.Active(), 1);
  // The setting counts text rows without the title row. Rows 20 to 23 held three, one more makes
  // four, and reopened the window takes rows 19 to 23.
  EXPECT_EQ(settings_.Value(SettingId::ImmedWinLines), 4);
  windows_.ToggleImmediateWindow();
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  EXPECT_FALSE(settings_.IsOn(SettingId::ShowImmedWin));
  // Row 20 was the title of the closed window; it has to be redrawn as the side frame of the
  // window above.
  EXPECT_EQ(static_cast<uint8_t>(Row(20).front()), 179);
  windows_.ToggleImmediateWindow();
  EXPECT_EQ(Places(), (Rows{{1, 18}, {19, 23}}));
}

TEST_F(WindowManagerTest, SplittingShowsANewEmptyVariableInTheLowerHalf) {
  Variable* first = windows_.Active().edit.variable;
  windows_.ToggleSplit();
  ASSERT_TRUE(windows_.IsSplit());
  EXPECT_EQ(Places(), (Rows{{1, 11}, {12, 23}}));
  ManagedWindow& lower = windows_.WindowAt(1);
  EXPECT_EQ(&windows_.Active(), &lower);
  ASSERT_NE(lower.edit.variable, nullptr);
  EXPECT_NE(lower.edit.variable, first);
  // The link goes both ways: the window points to its variable and the variable back to the window
  // that shows it.
  EXPECT_EQ(lower.edit.variable->window, &lower.edit);
  EXPECT_EQ(static_cast<uint8_t>(Row(12).front()), 195);
  // Only the active window shows its scroll bar; the other the frame's line.
  EXPECT_EQ(static_cast<uint8_t>(Row(5).back()), 179);
  EXPECT_NE(static_cast<uint8_t>(Row(15).back()), 179);
  windows_.NextWindow();
  EXPECT_NE(static_cast<uint8_t>(Row(5).back()), 179);
  EXPECT_EQ(static_cast<uint8_t>(Row(15).back()), 179);
  windows_.NextWindow();
  // A third variable window is refused.
  EXPECT_EQ(windows_.SplitWindow(), 1);

  // Counted after the refused split, so that the check below measures the closing alone.
  const size_t variables = windows_.CurrentApplication().VariableCount();
  windows_.ToggleSplit();
  EXPECT_FALSE(windows_.IsSplit());
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  // The window that went showed an empty variable: it went with it.
  EXPECT_EQ(windows_.CurrentApplication().VariableCount(), variables - 1);
}

TEST_F(WindowManagerTest, ANewApplicationKeepsOneWindowWithANewEmptyVariable) {
  windows_.ToggleSplit();
  // The lower window is active after the split, so the text goes there; the reset has to drop both
  // the text and that window.
  device_.Keys("TEXT");
  RunUntilIdle();
  ASSERT_TRUE(windows_.ResetForNewApplication());
  EXPECT_FALSE(windows_.IsSplit());
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  EXPECT_EQ(windows_.CurrentApplication().filePath, "UNTITLED.APP");
  EXPECT_EQ(windows_.CurrentApplication().VariableCount(), 1u);
  // The window must point to the variable of the new application, as those it showed before are
  // gone from it.
  EXPECT_EQ(windows_.Active().edit.variable, windows_.CurrentApplication().First());
  EXPECT_EQ(windows_.Active().edit.lineCount, 0);
}

TEST_F(WindowManagerTest, TheHelpWindowOpensAtTheBottomWithHalfTheScreen) {
  windows_.ToggleImmediateWindow();
  ManagedWindow* help = windows_.OpenHelpWindow("Edit Window Keys", 40);
  ASSERT_NE(help, nullptr);
  // Help takes 13 rows, 11 to 23: the immediate window gives two of its four, and the variable
  // window the other 11.
  EXPECT_EQ(help, &windows_.WindowAt(2));
  EXPECT_EQ(&windows_.Active(), help);
  // The nearest window above gives all but one row, the next one the rest.
  EXPECT_EQ(Places(), (Rows{{1, 8}, {9, 10}, {11, 23}}));
  EXPECT_NE(Row(11).find(" Edit Window Keys "), std::string::npos);
  EXPECT_EQ(ui_.status.DefaultText().substr(0, 10), std::string(kHelpStatusText).substr(0, 10));
  windows_.CloseHelpWindow();
  EXPECT_EQ(Places(), (Rows{{1, 19}, {20, 23}}));
  // The immediate window was active when help was opened, yet closing help makes the variable
  // window active.
  EXPECT_EQ(windows_.Active().edit.kind, WindowKind::Variable);
}

TEST_F(WindowManagerTest, EnlargeAndReduceMoveRowsBetweenWindows) {
  // A window alone on the screen has no neighbour to take a row from, so nothing moves.
  windows_.ResizeWindow(windows_.Active(), 1);
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  windows_.ToggleSplit();
  windows_.ResizeWindow(windows_.Active(), 1);
  EXPECT_EQ(Places(), (Rows{{1, 10}, {11, 23}}));
  // The lower title is at row 11 here; each reduction gives one row to the window above, which
  // puts the title at 12 and then 13.
  windows_.ResizeWindow(windows_.Active(), -1);
  windows_.ResizeWindow(windows_.Active(), -1);
  EXPECT_EQ(Places(), (Rows{{1, 12}, {13, 23}}));
}

TEST_F(WindowManagerTest, NextWindowGoesRoundAndCommitsTheLine) {
  windows_.ToggleSplit();
  windows_.ToggleImmediateWindow();
  // The immediate window lies below both variable windows, at index 2, and is active once it is
  // opened. The next step therefore wraps to the top.
  ManagedWindow* order[3] = {&windows_.WindowAt(0), &windows_.WindowAt(1), &windows_.WindowAt(2)};
  EXPECT_EQ(&windows_.Active(), order[2]);
  windows_.NextWindow();
  EXPECT_EQ(&windows_.Active(), order[0]);
  EXPECT_NE(Row(1).find("UNTITLED.APP"), std::string::npos);
  windows_.NextWindow();
  EXPECT_EQ(&windows_.Active(), order[1]);
}

TEST_F(WindowManagerTest, StoringAllWindowsWritesTheirTextsIntoTheVariables) {
  windows_.ToggleSplit();
  device_.Keys("lower");
  RunUntilIdle();
  // From the lower of the two windows this goes round to the upper one, so each window gets its
  // own text.
  windows_.NextWindow();
  device_.Keys("upper");
  RunUntilIdle();
  windows_.StoreAllWindows();
  // The s suffix keeps the bytes after the text: a plain literal would end at its zero byte when
  // made into a string.
  EXPECT_EQ(windows_.WindowAt(0).edit.variable->text.Bytes(), "upper\0\x01"s);
  EXPECT_EQ(windows_.WindowAt(1).edit.variable->text.Bytes(), "lower\0\x01"s);
  EXPECT_EQ(windows_.CurrentApplication().modified, 1);
}

}  // namespace
}  // namespace jov::editor
