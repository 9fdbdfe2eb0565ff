/*
 * Drives the help viewer through the editor's screen: topic source is compiled into help files,
 * keys, clicks or direct calls go in, and the tests look at the title, cursor, cells, tones and
 * window places that result. UseHelp must run before the viewer is used. The window tests'
 * constructor does so with a common set of topics; a test that needs others calls it again, which
 * replaces the files and the viewer. Press runs the event loop until idle, while keys sent with
 * Keys wait for the next Press, RunUntilIdle or menu.
 */
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "help/help_commands.h"
#include "help/help_window_fixture.h"
#include "ui/menu_bar.h"
#include "ui/menu_table.h"

namespace jov::help {
namespace {

using Rows = std::vector<std::pair<int, int>>;

// Three topics browsed in this order, with links between them.
const std::string kTopics =
    ".topic Contents\n"
    "Start with @{DUP} or @{SWAP}.\n"
    "@*Bold@* words and @{DROP}.\n"
    ".topic DUP\n"
    ".title DUP: duplicate\n"
    "Copies level 1. See @{SWAP}.\n"
    "@{Browse@#024}  @{Browse@#025}  @{@#027Back}\n"
    ".topic SWAP\n"
    "Exchanges levels 1 and 2.\n"
    ".topic DROP\n"
    "Drops level 1.\n"
    ".topic Help on Help\n"
    "How help works.\n"
    ".topic Vexon Command Dictionary\n"
    "Every command.\n";

class HelpWindowTest : public HelpWindowFixture {
 protected:
  HelpWindowTest() { UseHelp(kTopics); }
};

TEST_F(HelpWindowTest, ATopicIsShownIndentedWithItsColoursLinksAndEndMark) {
  viewer_->ShowHelpTopic("contents");
  editor::ManagedWindow* help = HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(&windows_.Active(), help);
  // Two lines and the end mark's row below the variable window.
  EXPECT_EQ(Places(), (Rows{{1, 19}, {20, 23}}));
  EXPECT_NE(Row(20).find(" Contents "), std::string::npos);
  // The frame, then five blanks of indent. "Start with " thus fills grid columns 5 to 15, which
  // puts the link mark at 16 and the D of DUP at 17.
  EXPECT_EQ(Row(21).substr(0, 12), "\xB3     Start ");
  EXPECT_EQ(Row(23).substr(38, 3), " \x11\x10");
  const editor::CellGrid& grid = help->edit.grid;
  EXPECT_EQ(grid.Char(0, 16), 2);  // the link mark before DUP
  EXPECT_EQ(grid.Class(0, 16), editor::colour::kHelpLink);
  EXPECT_EQ(grid.Class(0, 17), editor::colour::kHelpText);
  EXPECT_EQ(grid.Class(1, 5), editor::colour::kHelpBold);  // "Bold"
  EXPECT_EQ(grid.Class(1, 9), editor::colour::kHelpText);
  EXPECT_EQ(help->edit.lineCount, 2);
  // The cursor waits on the first link.
  EXPECT_EQ(HelpView().cursorRow, 0);
  EXPECT_EQ(HelpView().cursorColumn, 17);
  EXPECT_EQ(*viewer_->OpenFlag(), 1);
  EXPECT_EQ(ui_.status.DefaultText().substr(0, 15), "Esc=Cancel Help");
}

TEST_F(HelpWindowTest, TabAndShiftTabWalkTheLinksAndWrapOnce) {
  viewer_->ShowHelpTopic("Contents");
  // From DUP at column 17 to SWAP in the same row, DROP in the next, round to DUP and on to SWAP.
  // The cursor lands on a link's first letter, one column behind its mark.
  const std::pair<int, int> expected[] = {{0, 26}, {1, 21}, {0, 17}, {0, 26}};
  for (auto [row, column] : expected) {
    Press(keys::kTab);
    EXPECT_EQ(HelpView().cursorRow, row);
    EXPECT_EQ(HelpView().cursorColumn, column);
  }
  Press(keys::kShiftTab);  // back to the link that ends before the cursor
  EXPECT_EQ(HelpView().cursorColumn, 17);
  Press(keys::kShiftTab);  // round from the first row to the last
  EXPECT_EQ(HelpView().cursorRow, 1);
  EXPECT_EQ(HelpView().cursorColumn, 21);
}

TEST_F(HelpWindowTest, EnterAndF1FollowTheLinkAtTheCursor) {
  viewer_->ShowHelpTopic("Contents");
  Press(keys::kEnter);
  EXPECT_EQ(HelpTitle(), "DUP: duplicate");
  Press(keys::kEnd);  // just behind the link to SWAP
  Press(keys::kF1);
  EXPECT_EQ(HelpTitle(), "SWAP");
  // Following links reuses the one help window; the second window counted is the variable window.
  EXPECT_EQ(windows_.WindowCount(), 2u);
}

TEST_F(HelpWindowTest, BrowseAndBackLinksStepThroughTheTopics) {
  viewer_->ShowHelpTopic("DUP");
  // 0x18 and 0x19 are the up and down arrows of code page 437. Browse with one of them is a
  // command to the viewer, not the name of a topic, and its case does not matter.
  viewer_->ShowHelpTopic("Browse\x19");  // next in the file's order
  EXPECT_EQ(HelpTitle(), "SWAP");
  viewer_->ShowHelpTopic("browse\x18");
  EXPECT_EQ(HelpTitle(), "DUP: duplicate");
  // Back follows what was shown, not the file's order: from DUP it returns to SWAP, while the
  // topic before DUP in the file is Contents. The literal is split because B is a hex digit.
  viewer_->ShowHelpTopic("\x1B" "BACK");
  EXPECT_EQ(HelpTitle(), "SWAP");
  Press(keys::kAltPgUp);
  EXPECT_EQ(HelpTitle(), "DUP: duplicate");
  Press(keys::kAltPgUp);
  EXPECT_EQ(HelpTitle(), "Contents");
  const int before = ErrorTones();
  Press(keys::kAltPgUp);  // Contents is the first topic
  // The refused step leaves Contents in the window, so the step forward below leads to DUP.
  EXPECT_EQ(ErrorTones(), before + 1);
  Press(keys::kAltPgDn);
  EXPECT_EQ(HelpTitle(), "DUP: duplicate");
}

TEST_F(HelpWindowTest, F1InAVariableWindowAsksForTheWordAtTheCursor) {
  // The trailing blank leaves the cursor behind the word, so the search has to go left to find it.
  device_.Keys("1 2 swap ");
  Press(keys::kF1);
  EXPECT_EQ(HelpTitle(), "SWAP");
  EXPECT_EQ(windows_.Active().edit.kind, editor::WindowKind::Help);
  Press(keys::kEsc);
  EXPECT_EQ(HelpWindow(), nullptr);
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
  EXPECT_EQ(*viewer_->OpenFlag(), 0);
  EXPECT_EQ(windows_.Active().edit.kind, editor::WindowKind::Variable);
}

TEST_F(HelpWindowTest, ARightClickAsksForTheWordClicked) {
  device_.Keys("dup drop");
  RunUntilIdle();
  // The cursor stands behind "drop", so DUP as the answer can only come from the mouse position.
  device_.Mouse(2, 3, keys::kRightButton).Mouse(2, 3, 0);
  RunUntilIdle();
  EXPECT_EQ(HelpTitle(), "DUP: duplicate");
}

TEST_F(HelpWindowTest, WhatHasNoHelpIsRefusedOrReported) {
  for (int i = 0; i < 3; ++i) device_.Key(0xC4);
  Press(keys::kF1);  // a line of box-drawing characters
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_TRUE(reported_.empty());
  // Puts a blank at the start of the line and the cursor on it, so that no word lies to the left
  // to fall back on.
  Press(keys::kHome);
  device_.Keys(" ");
  Press(keys::kHome);
  Press(keys::kF1);  // only blanks at and before the cursor
  EXPECT_EQ(ErrorTones(), 2);
  // A word without a topic is treated differently from no word at all: it is reported as message
  // 501, and no window opens.
  viewer_->ShowHelpTopic("ROLL");
  EXPECT_EQ(reported_, std::vector<int>{501});
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot find help for ROLL");
  EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(HelpWindowTest, LastHelpWithNothingShownOpensTheContents) {
  Press(keys::kCtrlF1);
  EXPECT_EQ(HelpTitle(), "Contents");
  viewer_->ShowHelpTopic("DROP");
  Press(keys::kEsc);
  Press(keys::kCtrlF1);  // the window closed: the last topic again
  EXPECT_EQ(HelpTitle(), "DROP");
  Press(keys::kCtrlF1);  // open: one topic back
  EXPECT_EQ(HelpTitle(), "Contents");
}

TEST_F(HelpWindowTest, HelpMenuTopicsAndTheViewMenuToggle) {
  Press(keys::kShiftF1);
  EXPECT_EQ(HelpTitle(), "Help on Help");
  viewer_->ShowHelpMenuTopic(1);
  EXPECT_EQ(HelpTitle(), "Vexon Command Dictionary");
  windows_.NextWindow();
  viewer_->ShowHelpMenuTopic(0);
  EXPECT_EQ(&windows_.Active(), HelpWindow());
  viewer_->ToggleHelpWindow();
  EXPECT_EQ(HelpWindow(), nullptr);
  EXPECT_EQ(*viewer_->OpenFlag(), 0);
  viewer_->ToggleHelpWindow();
  EXPECT_EQ(HelpTitle(), "Contents");
  EXPECT_EQ(*viewer_->OpenFlag(), 1);
}

// The menu bar as start-up builds it, with the help commands registered.
class HelpMenuTest : public HelpWindowTest {
 protected:
  // The viewer exists already, because the base class's constructor has run UseHelp. The commands
  // and the check flag are tied to this viewer, so tests of this class must not call UseHelp
  // again, which would replace it.
  HelpMenuTest() {
    RegisterHelpCommands(handlers_, *viewer_, windows_);
    menu_.BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, viewer_->OpenFlag());
    EXPECT_GT(menu_.CreateMenuBar(ui::MenuTable(), ui_.screen.StatusWindow(), nullptr, 0, ui::slot::kSystemText,
                                  ui::slot::kSystemSelect, ui::slot::kShortCutKey, ui::slot::kShortCutKeySelect,
                                  ui::slot::kShadow),
              0);
  }
  // Alt+letter opens the menu, then `keys` choose.
  void Choose(char menu, std::string_view keys) {
    device_.Shift(keys::kAlt).Key(keys::AltCharacter(static_cast<uint8_t>(menu)), keys::kAlt).Shift(0).Keys(keys);
    ui::InputEvent e;
    // Events before the menu's are thrown away; RunMenu then takes the letters still queued. The
    // limit of 100 polls makes a menu that does not open fail the test instead of hanging it.
    for (int polls = 0; polls < 100; ++polls) {
      if (ui_.input.GetEvent(windows_.Active().edit.grid.Window(), &e) == ui::ev::kAltDown) {
        EXPECT_EQ(menu_.RunMenu(e), 0);
        return;
      }
    }
    ADD_FAILURE() << "the menu did not open";
  }

  // Declared before menu_, which is constructed with it; members are initialised in the order of
  // their declaration.
  ui::CommandHandlers handlers_;
  ui::MenuBar menu_{ui_, settings_, handlers_};
};

TEST_F(HelpMenuTest, TheHelpMenuShowsItsTopicsAndTheViewItemToggles) {
  Choose('H', "d");
  EXPECT_EQ(HelpTitle(), "Vexon Command Dictionary");
  Choose('H', "c");
  EXPECT_EQ(HelpTitle(), "Contents");
  Choose('W', "h");  // the check item: open, so it closes
  EXPECT_EQ(HelpWindow(), nullptr);
  EXPECT_EQ(*viewer_->OpenFlag(), 0);
  Choose('W', "h");
  EXPECT_EQ(HelpTitle(), "Contents");
  EXPECT_EQ(*viewer_->OpenFlag(), 1);
  windows_.NextWindow();
  device_.Keys("drop");
  // Choose takes events away from the editor, so the typed word must have reached the line before
  // it is called.
  RunUntilIdle();
  Choose('H', "t");  // Context-Sensitive Help on the word at the cursor
  EXPECT_EQ(HelpTitle(), "DROP");
  Choose('H', "l");  // Last Help: one back
  EXPECT_EQ(HelpTitle(), "Contents");
}

TEST_F(HelpWindowTest, CtrlPageKeysScrollTheHelpWindowFromAnotherWindow) {
  std::string longTopic = ".topic Long\n";
  for (int i = 1; i <= 40; ++i) longTopic += "line " + std::to_string(i) + "\n";
  UseHelp(longTopic);
  viewer_->ShowHelpTopic("Long");
  // Half the screen at most.
  EXPECT_EQ(HelpWindow()->place.Height(), 12);
  windows_.NextWindow();
  Press(keys::kCtrlPgDn);
  // A page is the window's 12 rows, so row 12 comes to the top.
  EXPECT_EQ(HelpView().top, 12);
  EXPECT_EQ(windows_.Active().edit.kind, editor::WindowKind::Variable);
  Press(keys::kCtrlPgUp);
  EXPECT_EQ(HelpView().top, 0);
}

TEST_F(HelpWindowTest, AShorterTopicResizesTheOpenWindow) {
  std::string longTopic = ".topic Long\n";
  for (int i = 1; i <= 8; ++i) longTopic += "line " + std::to_string(i) + "\n";
  UseHelp(longTopic + ".topic Short\none line\n");
  viewer_->ShowHelpTopic("Long");
  // Eight lines and the end mark's row; the title row is not counted.
  EXPECT_EQ(HelpWindow()->place.Height(), 9);
  viewer_->ShowHelpTopic("Short");
  EXPECT_EQ(HelpWindow()->place.Height(), 2);
  EXPECT_EQ(Row(23).substr(38, 3), " \x11\x10");
  viewer_->CloseHelpWindow();
  EXPECT_EQ(Places(), (Rows{{1, 23}}));
}

TEST_F(HelpWindowTest, ATopicOfASecondFileIsFoundAfterJov1) {
  UseHelp(kTopics, ".topic Contents\nshadowed\n.topic Serial Ports\nCOM1 to COM4.\n");
  viewer_->ShowHelpTopic("SERIAL PORTS");
  EXPECT_EQ(HelpTitle(), "Serial Ports");
  ASSERT_TRUE(viewer_->Shown().has_value());
  // JOV1.HLP is file 0 and MORE.HLP file 1. The first match wins, so the Contents of the second
  // file stays hidden behind that of the first.
  EXPECT_EQ(viewer_->Shown()->file, 1);
  viewer_->ShowHelpTopic("Contents");
  EXPECT_EQ(viewer_->Shown()->file, 0);
}

TEST(HelpHistoryRingTest, KeepsTheTwentyMostRecentTopics) {
  TopicRing ring;
  // Of these 25 records, 6 to 25 remain.
  for (uint32_t i = 1; i <= 25; ++i) ring.Record({0, i});
  // The window open on topic 25: back through 24 down to 6, then nothing.
  for (uint32_t i = 24; i >= 6; --i) {
    // The step must drop the topic being left: if 25 stayed in the ring and 24 were recorded
    // behind it, the next step would give 25 instead of 23.
    const std::optional<HelpLocation> back = ring.StepBack(true);
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(back->offset, i);
    ring.Record(*back);  // shown again
  }
  EXPECT_FALSE(ring.StepBack(true).has_value());
  // Closed, the topic shown last comes back.
  const std::optional<HelpLocation> last = ring.StepBack(false);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->offset, 6u);
}

TEST_F(HelpWindowTest, AfterTwentyFiveTopicsBackStepsThroughTheTwentyMostRecentThenBeeps) {
  std::string many;
  for (int i = 1; i <= 25; ++i) many += ".topic T" + std::to_string(i) + "\ntext\n";
  UseHelp(many);
  for (int i = 1; i <= 25; ++i) viewer_->ShowHelpTopic("T" + std::to_string(i));
  // 19 steps lead from T25 to T6; the twentieth is refused and leaves T6 in the window.
  for (int i = 24; i >= 6; --i) {
    Press(keys::kCtrlF1);
    EXPECT_EQ(HelpTitle(), "T" + std::to_string(i));
  }
  EXPECT_EQ(ErrorTones(), 0);
  Press(keys::kCtrlF1);
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(HelpTitle(), "T6");
}

}  // namespace
}  // namespace jov::help
