/*
 * Checks how the screen layer sets up video mode and height, loads colour sets into the kit's
 * slots, places boxes and reacts to a terminal that changes size. Most tests change something
 * through the screen object and then read it back from the kit (slots, geometry) or from the
 * headless device (cells, cursor). The device shows only what has been flushed, so a direct device
 * read comes after Flush, while the fixture's Row and ScreenText flush for themselves. Resizes are
 * noticed when input is polled. The default fixture has 25 rows, the high-resolution one 50, and
 * the monochrome test builds its own objects.
 */
#include "ui/ui_fixture.h"

namespace jov::ui {
namespace {

using ScreenTest = UiFixture;

TEST_F(ScreenTest, SetUpOpensTheStatusLineOnTheLastRowInTheBlankSet) {
  // The fixture has already applied the Day colours by the time a test body runs, so the state
  // right after SetUp can only be seen on a separate set of objects.
  platform::TestClock clock;
  console::HeadlessDevice device(clock);
  kit::Kit kit(device, clock);
  SettingsTable settings;
  Tones tones(kit, nullptr);
  Input input(kit, tones);
  ui::Screen screen(kit, input, settings);
  ASSERT_EQ(screen.SetUp(false), 0);
  EXPECT_EQ(screen.ScreenRows(), 25);
  EXPECT_EQ(kit.VideoMode(), kit::kModeColour);
  kit::WindowGeometry g;
  kit.Geometry(screen.StatusWindow(), g);
  EXPECT_EQ(g.screenRow, 24);
  EXPECT_EQ(g.viewColumns, 80);
  EXPECT_EQ(kit.SlotAttr(slot::kSystemText), 0x00);  // blank until the colours are applied
  EXPECT_EQ(kit.SlotAttr(slot::kBoxText), 0x17);     // boxes stay readable
  EXPECT_EQ(settings.ColorSet(), kColourSetDay);     // set 4 is never stored
}

TEST_F(ScreenTest, ColourSetsLoadTheirColumns) {
  EXPECT_EQ(screen_.ApplyColourSet(kColourSetNight), 0);
  EXPECT_EQ(kit_.SlotAttr(slot::kEditWinText), 0x1F);
  EXPECT_EQ(kit_.SlotAttr(slot::kBoxText), 0x70);
  EXPECT_EQ(kit_.SlotAttr(slot::kBoxShortCut), 0x74);
  EXPECT_EQ(settings_.ColorSet(), kColourSetNight);
  EXPECT_EQ(screen_.ApplyColourSet(kColourSetMono), 0);
  EXPECT_EQ(kit_.SlotAttr(slot::kHelpWinLink), 0x0F);
  EXPECT_EQ(screen_.ApplyColourSet(5), kit::kBadArgument);
}

TEST_F(ScreenTest, CustomSetTakesUnsetItemsFromTheSetActiveBefore) {
  // Night has to be active before the custom set is applied, because items that were not given are
  // copied from the active set. An item given with an invalid value is not copied: EditWinText
  // becomes Night's 0x1F, while EditWinComment keeps 0x71.
  EXPECT_EQ(screen_.ApplyColourSet(kColourSetNight), 0);
  settings_.SetValue(SettingId::EditWinSelect, 0x4E);      // given in JOV.INI
  settings_.SetCustomColour(slot::kEditWinSelect, 0x4E);  // as the reader does
  settings_.SetValue(SettingId::EditWinComment, kColourInvalid);  // given, but bad
  EXPECT_EQ(screen_.ApplyColourSet(kColourSetCustom), 0);
  EXPECT_EQ(kit_.SlotAttr(slot::kEditWinText), 0x1F);    // EditWinText not given: Night's
  EXPECT_EQ(screen_.ColourCell(slot::kEditWinText, 0), 0x1F);
  EXPECT_EQ(settings_.ColourItem(slot::kEditWinText), 0x1F);  // and so is the setting
  EXPECT_EQ(kit_.SlotAttr(slot::kEditWinSelect), 0x4E);
  EXPECT_EQ(kit_.SlotAttr(slot::kEditWinComment), 0x71);  // the custom column as it stood (Day)
  EXPECT_EQ(settings_.ColorSet(), kColourSetCustom);
}

TEST_F(ScreenTest, BlankSetHidesWindowsButBoxesStayReadable) {
  const kit::Handle editor = kit_.OpenWindow(5, 80, slot::kEditWinText);
  kit_.WriteText(editor, 0, 0, -1, "text");
  kit_.MoveWindow(editor, 1, 0);
  kit_.ShowWindow(editor, true);
  const kit::Handle box = screen_.OpenBox(3, 20, " Box ", 0);
  kit_.WriteText(box, 1, 1, -1, "visible");
  kit_.ShowWindow(box, true);
  EXPECT_EQ(screen_.ApplyColourSet(kBlankColourSet), 0);
  kit_.Flush();
  // The editor was moved to row 1, column 0, so this cell holds the first letter of its text;
  // equal foreground and background make it invisible.
  EXPECT_EQ(device_.AttrAt(1, 0), 0x00);
  kit::WindowGeometry g;
  kit_.Geometry(box, g);
  EXPECT_EQ(device_.AttrAt(g.screenRow + 1, g.screenColumn + 1), 0x17);
  EXPECT_EQ(settings_.ColorSet(), kColourSetDay);
}

TEST_F(ScreenTest, OpenBoxCentresFramesAndShadowsInSlotEighteen) {
  const kit::Handle h = screen_.OpenBox(12, 40, " Title ", -1);
  ASSERT_GE(h, 1);
  kit::WindowGeometry g;
  kit_.Geometry(h, g);
  EXPECT_EQ(g.screenRow, (25 - 12) / 2);  // placement only moves boxes under 10 rows
  EXPECT_EQ(g.screenColumn, 20);
  EXPECT_TRUE(g.framed);
  EXPECT_FALSE(g.shown);
  kit_.ShowWindow(h, true);
  // The geometry describes the inside of the box, which starts at row 6, column 20, so the frame's
  // corner is one cell up and to the left, at row 5, column 19.
  EXPECT_EQ(Row(5).substr(19, 3), "\xDA\xC4\xC4");
  EXPECT_NE(Row(5).find(" Title "), std::string::npos);
  kit_.Flush();
  // The inside covers columns 20 to 59 and the right frame is column 60, so the shadow begins at
  // 61.
  EXPECT_EQ(device_.AttrAt(7, 61), 0x00);  // the shadow
}

TEST_F(ScreenTest, TypingModesHaveTheirCursorShapes) {
  const kit::Handle box = screen_.OpenBox(3, 20, "", 0);
  kit_.ShowWindow(box, true);
  kit_.SelectWindow(box);
  screen_.SetTypingMode(0);
  kit_.Flush();
  EXPECT_EQ(device_.Screen().cursorStyle, console::CursorStyle::Block);
  screen_.SetTypingMode(1);
  kit_.Flush();
  EXPECT_EQ(device_.Screen().cursorStyle, console::CursorStyle::Underline);
}

TEST_F(ScreenTest, AShortTerminalGetsANoticeUntilItHasTwentyFiveRowsAgain) {
  int told = 0;
  screen_.AddLayoutListener([&](int rows) { told = rows; });
  device_.ResizeTo(22, 100);
  // One poll is enough for the resize to be noticed. At 22 rows the layout stays at 25 and the
  // listener is not called; only the notice appears.
  NextEvent(0, nullptr, 1);
  EXPECT_EQ(screen_.ScreenRows(), 25);
  EXPECT_EQ(told, 0);
  EXPECT_NE(ScreenText().find("Jovix needs"), std::string::npos);
  device_.ResizeTo(60, 80);  // without HighRes never more than 25
  NextEvent(0, nullptr, 1);
  EXPECT_EQ(screen_.ScreenRows(), 25);
  EXPECT_EQ(ScreenText().find("Jovix needs"), std::string::npos);
}

class HighResScreenTest : public UiFixture {
 protected:
  HighResScreenTest() : UiFixture(50, true) {}
};

TEST_F(HighResScreenTest, AfterAShellTheScreenReturnsToFiftyRows) {
  EXPECT_EQ(screen_.ScreenRows(), 50);
  EXPECT_EQ(kit_.VideoMode(), kit::kModeManyLines);
  // The reset leaves the device suspended and the kit in 25-row colour mode. The restore has to
  // undo both and also put the status line back on row 50 - 1 = 49.
  screen_.ShellScreenReset();
  EXPECT_TRUE(device_.Suspended());
  EXPECT_EQ(kit_.VideoMode(), kit::kModeColour);
  EXPECT_EQ(kit_.ScreenRows(), 25);
  screen_.ShellScreenRestore();
  EXPECT_FALSE(device_.Suspended());
  EXPECT_EQ(screen_.ScreenRows(), 50);
  EXPECT_EQ(kit_.VideoMode(), kit::kModeManyLines);
  kit::WindowGeometry g;
  kit_.Geometry(screen_.StatusWindow(), g);
  EXPECT_EQ(g.screenRow, 49);
}

TEST_F(HighResScreenTest, TheScreenTakesTheTerminalsFullHeightAndMovesTheStatusLine) {
  int told = 0;
  screen_.AddLayoutListener([&](int rows) { told = rows; });
  // In high resolution the layout follows the terminal down to 25 rows, and the listener hears of
  // each new height; 45 rows put the status line on row 44.
  for (int rows : {45, 30, 25}) {
    device_.ResizeTo(rows, 80);
    NextEvent(0, nullptr, 1);
    EXPECT_EQ(screen_.ScreenRows(), rows);
    EXPECT_EQ(told, rows);
    kit::WindowGeometry g;
    kit_.Geometry(screen_.StatusWindow(), g);
    EXPECT_EQ(g.screenRow, rows - 1);
  }
  // One row below the minimum, the layout keeps 25 rows and shows the notice instead of shrinking
  // further.
  device_.ResizeTo(24, 80);
  NextEvent(0, nullptr, 1);
  EXPECT_EQ(screen_.ScreenRows(), 25);
  EXPECT_NE(ScreenText().find("Jovix needs"), std::string::npos);
}

}  // namespace
}  // namespace jov::ui

namespace jov::ui {
namespace {

// Built without the fixture, whose constructor runs SetUp before a test body could switch the
// device to monochrome or choose replace mode. High resolution is requested on a 50-row device,
// yet the adapter limits the layout to 25.
TEST(MonochromeScreenTest, ModeSevenAndTheMonochromeCursor) {
  platform::TestClock clock;
  console::HeadlessDevice device(clock, 50, 80);
  device.SetColour(false);
  kit::Kit kit(device, clock);
  SettingsTable settings;
  settings.SetValue(SettingId::InsertReplace, 0);  // replace mode: the tall cursor
  Messages messages;
  UserInterface ui(kit, settings, messages);
  ASSERT_EQ(ui.SetUp(true), 0);
  EXPECT_EQ(ui.screen.Adapter(), kit::kAdapterMono);
  EXPECT_EQ(kit.VideoMode(), kit::kModeMono);
  EXPECT_EQ(ui.screen.ScreenRows(), 25);  // no more than 25 on a monochrome adapter
  const kit::Handle box = ui.screen.OpenBox(3, 10, "", 0);
  kit.ShowWindow(box, true);
  kit.SelectWindow(box);
  kit.Flush();
  EXPECT_EQ(device.Screen().cursorStyle, console::CursorStyle::Block);
}

}  // namespace
}  // namespace jov::ui
