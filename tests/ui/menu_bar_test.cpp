/*
 * Runs the menu bar from raw input to command handler on the headless device. A test queues its
 * keys and mouse moves first; Run then reads the editor's events up to an Alt or left press and
 * hands that one to RunMenu, which takes its further input from the same queue. The queued input
 * therefore has to lead out of the menu again. Handlers append to calls_, and F1 inside the menu
 * makes OnHelp store the screen, so a test can check a state that is gone by the time Run returns.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace jov::ui {
namespace {

using console::kAlt;
using console::kLeftButton;

uint16_t AltKey(char letter) { return keys::AltCharacter(static_cast<uint8_t>(letter)); }

// Builds the bar from the real menu table with no macro letters, so the titles, rows and command
// numbers expected below depend on that table's contents and order.
class MenuBarTest : public MenuFixture {
 protected:
  void SetUp() override { Build(); }
};

// Two blanks stand before each title, so File covers columns 2 to 5 and View 22 to 25. Help covers
// 74 to 77, which leaves two columns free at the right edge.
TEST_F(MenuBarTest, TitlesStandTwoApartWithHelpAtTheRightEnd) {
  EXPECT_EQ(Row(0).substr(0, 60), "  File  Edit  Search  View  Variable  Transfer  Options     ");
  EXPECT_EQ(Row(0).find("Help"), 74u);
  // Hot letters in the hot slot: the first character, or the marked one.
  EXPECT_EQ(device_.AttrAt(0, 2), Attr(slot::kShortCutKey));
  EXPECT_EQ(device_.AttrAt(0, 3), Attr(slot::kSystemText));
  EXPECT_EQ(device_.AttrAt(0, 25), Attr(slot::kShortCutKey));  // the "w" of View
}

// The selection is one column wider than the title on both sides: File stands in 2 to 5, so
// columns 1 to 6 change and 7 does not. These attributes come from the copy taken at F1, as the
// second tap has restored the bar when Run returns.
TEST_F(MenuBarTest, AltTapSelectsFileWithItsHintAndASecondTapLeaves) {
  device_.AltTap().Key(keys::kF1).AltTap();
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(calls_.empty());
  ASSERT_EQ(helpContexts_, std::vector<int>{100});
  EXPECT_EQ(barAtHelp_[1], Attr(slot::kSystemSelect));
  EXPECT_EQ(barAtHelp_[2], Attr(slot::kShortCutKeySelect));
  EXPECT_EQ(barAtHelp_[6], Attr(slot::kSystemSelect));
  EXPECT_EQ(barAtHelp_[7], Attr(slot::kSystemText));
  EXPECT_NE(shownAtHelp_.find("\n Create, save, and manage application files; shell to DOS; exit"), std::string::npos);
  // The attributes are read from the device itself, so pending drawing has to reach it first.
  kit_.Flush();
  // Everything is back in the normal slot, the status line cleared.
  EXPECT_EQ(device_.AttrAt(0, 1), Attr(slot::kSystemText));
  EXPECT_EQ(StatusText().find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(input_.FocusWindow(), kEditor);
}

// The pull-down opens with its first item selected, so Enter alone chooses New Application. The
// handler's code comes back as the result of RunMenu.
TEST_F(MenuBarTest, AltLetterOpensItsMenuAndTheResultComesBack) {
  HandleWith(Command::kNewApplication, msg::kCannotOpenFile);
  Alt(AltKey('F')).Key(keys::kEnter);
  EXPECT_EQ(Run(), msg::kCannotOpenFile);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kNewApplication, 0, 1}}));
  // The failure keeps its title for the caller's report.
  EXPECT_EQ(messages_.CommandInProgress(), 1);
}

// The handler still sees number 21 while it runs; the reset to 0 comes after it has returned
// success.
TEST_F(MenuBarTest, ASuccessfulCommandResetsTheCommandInProgress) {
  HandleWith(Command::kSendAll, 0);
  Alt(AltKey('T')).Keys("a");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kSendAll, 0, 21}}));
  EXPECT_EQ(messages_.CommandInProgress(), 0);
}

// A first Alt key that the menu has no use for is not lost: RunMenu returns 0 and the editor reads
// the key as its next one, with the Alt state it was typed with. No tone sounds, because the key
// may mean something to the editor.
TEST_F(MenuBarTest, AltKeysOfTheEditorAreHandedBackWhileAltIsStillHeld) {
  struct Case {
    const char* name;
    uint16_t key;
  };
  for (const Case& c : {Case{"no title", AltKey('X')}, Case{"a shortcut", keys::kAltF1 + 0x100}}) {
    SCOPED_TRACE(c.name);
    Alt(c.key);
    EXPECT_EQ(Run(), 0);
    InputEvent e;
    // Releases and shift changes may lie in the queue before the key and are not what is tested.
    int code = NextEvent(kEditor, &e);
    while (code == ev::kAltUp || code == ev::kShiftChange) code = NextEvent(kEditor, &e);
    EXPECT_EQ(code, c.key);
    EXPECT_TRUE(e.shift & kAlt);
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(ErrorTones(), 0);
}

// The tap has already put the menu on its bar, so Alt+X now belongs to the menu. It sounds the
// tone, the bar stays until Esc, and the editor finds nothing in its queue.
TEST_F(MenuBarTest, AfterTheFirstPassAnUnknownAltLetterOnlySoundsTheTone) {
  device_.AltTap();
  Alt(AltKey('X')).Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(NextEvent(kEditor, nullptr, 5), ev::kNoEvent);
}

TEST_F(MenuBarTest, ALetterWithoutAltThatMatchesNoTitleSoundsTheTone) {
  device_.AltTap().Keys("q").Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ErrorTones(), 1);
}

// The mask has one bit per letter from A, so F is bit 5. Such a letter goes back to the editor
// although File has the same hot letter, but only as the key that comes with the opening Alt.
TEST_F(MenuBarTest, MacroLettersGoToTheEditorOnlyWhileAltIsHeldFromTheOpening) {
  MenuBar macros(ui_, settings_, handlers_);
  ASSERT_GT(macros.CreateMenuBar(MenuTable(), screen_.StatusWindow(), nullptr, 1u << ('F' - 'A'),
                                 slot::kSystemText, slot::kSystemSelect, slot::kShortCutKey,
                                 slot::kShortCutKeySelect, slot::kShadow),
            0);
  // Does the reading part of Run, which can't be used here because it runs menu_ and not this
  // second bar. Events left from the earlier pass are skipped, and an empty queue ends the loop so
  // that the ASSERT fails instead of the test hanging.
  const auto openedBy = [&](InputEvent& e) {
    int code = NextEvent(kEditor, &e);
    while (code != ev::kAltDown && code != ev::kNoEvent) code = NextEvent(kEditor, &e);
    return code;
  };
  Alt(AltKey('F'));
  InputEvent e;
  ASSERT_EQ(openedBy(e), ev::kAltDown);
  EXPECT_EQ(macros.RunMenu(e), 0);
  int code = NextEvent(kEditor, &e);
  while (code == ev::kAltUp) code = NextEvent(kEditor, &e);
  EXPECT_EQ(code, AltKey('F'));
  // After the first pass the macro letter opens File like any other.
  device_.AltTap();
  Alt(AltKey('F')).Key(keys::kEnter);
  ASSERT_EQ(openedBy(e), ev::kAltDown);
  EXPECT_EQ(macros.RunMenu(e), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kNewApplication, 0, 1}}));
}

// The handler gets the value the setting is about to have or has just got, not the old one: from 1
// the first choice passes 0, and the second passes 1. Enter takes the first item, while "wc"
// reaches the same one by its hot letter.
TEST_F(MenuBarTest, PressingWOpensViewAndTheCharacterBarItemPassesTheNewFlag) {
  settings_.SetValue(SettingId::ShowCharBar, 1);
  device_.AltTap().Keys("w").Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kCharacterBar, 0, 0}}));
  EXPECT_EQ(settings_.Value(SettingId::ShowCharBar), 0);
  device_.AltTap().Keys("wc");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back(), (Call{Command::kCharacterBar, 1, 0}));
  EXPECT_EQ(settings_.Value(SettingId::ShowCharBar), 1);
}

TEST_F(MenuBarTest, CheckItemsShowTheirMarkAndBoundFlagsFlip) {
  // The menu writes through this pointer, so the variable has to live until the last Run.
  int16_t split = 0;
  menu_.BindCheckFlag(CheckFlag::kEditWindowSplit, &split);
  settings_.SetValue(SettingId::ShowCharBar, 0);
  settings_.SetValue(SettingId::ShowImmedWin, 1);
  device_.AltTap().Keys("w").Key(keys::kF1).Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(rowsAtHelp_.size(), 25u);
  // Row 0 is the bar and row 1 the frame, so items start at row 2. The column before the text
  // holds the mark, or a blank when the flag is 0.
  EXPECT_NE(rowsAtHelp_[3].find("\x07Vexon Immediate Window"), std::string::npos) << rowsAtHelp_[3];
  EXPECT_NE(rowsAtHelp_[2].find(" Vexon Character Bar"), std::string::npos) << rowsAtHelp_[2];
  device_.AltTap().Keys("w");
  for (int i = 0; i < 5; ++i) device_.Key(keys::kDown);  // past the separator
  device_.Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back(), (Call{Command::kSplitWindow, 1, 0}));
  EXPECT_EQ(split, 1);
}

// The pull-down opens on its first item. One Up therefore wraps to Exit, and Up, Down, Down goes
// to Exit, back to New Application and on to Open Application. A separator never holds the
// selection and costs no key.
TEST_F(MenuBarTest, UpAndDownSkipSeparatorsAndWrap) {
  struct Case {
    std::vector<uint16_t> keys;
    Command chosen;
  };
  const std::vector<Case> cases{
      {{keys::kUp}, Command::kExit},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown}, Command::kPrint},
      {{keys::kUp, keys::kUp, keys::kUp}, Command::kDosShell},
      {{keys::kUp, keys::kDown, keys::kDown}, Command::kOpenApplication},
  };
  for (const Case& c : cases) {
    Alt(AltKey('F'));
    for (uint16_t k : c.keys) device_.Key(k);
    device_.Key(keys::kEnter);
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().command, c.chosen);
  }
}

// Moving sideways keeps a pull-down open with its first item selected. Left from File wraps to
// Help, where Down reaches the second item; two Rights from Help pass File and end in Edit.
TEST_F(MenuBarTest, LeftAndRightMoveBetweenPulldownsAndWrap) {
  Alt(AltKey('F')).Key(keys::kLeft).Key(keys::kDown).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back().command, Command::kHelpDictionary);
  EXPECT_EQ(calls_.back().argument, 1);
  Alt(AltKey('H')).Key(keys::kRight).Key(keys::kRight).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back().command, Command::kUndoLine);
}

TEST_F(MenuBarTest, BarKeysMoveAndOpen) {
  // Left wraps from File to Help; Down opens with the first item.
  device_.AltTap().Key(keys::kLeft).Key(keys::kDown).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back().command, Command::kHelpContents);
  // On the bar the first Enter opens Edit and the second chooses its first item.
  device_.AltTap().Key(keys::kRight).Key(keys::kEnter).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.back().command, Command::kUndoLine);
}

// The help context tells bar and pull-down apart: 300 is the third title alone, where an open
// pull-down would add the number of the item.
TEST_F(MenuBarTest, AltTapInsideAPulldownGoesBackToTheBar) {
  Alt(AltKey('S'));
  device_.AltTap().Key(keys::kF1).Key(keys::kRight).Key(keys::kEnter).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  // Back on the bar with Search still selected, no pull-down shown.
  EXPECT_EQ(helpContexts_, std::vector<int>{300});
  EXPECT_EQ(shownAtHelp_.find("Find..."), std::string::npos);
  EXPECT_EQ(calls_.back().command, Command::kCharacterBar);
}

// Variable is the fifth title and this is its second item: 5 * 100 + 2 = 502.
TEST_F(MenuBarTest, HelpInAPulldownNamesTheItem) {
  Alt(AltKey('V')).Key(keys::kDown).Key(keys::kF1).Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(helpContexts_, std::vector<int>{502});
  EXPECT_NE(shownAtHelp_.find("\n Name, rename, or move the active variable"), std::string::npos);
  EXPECT_TRUE(calls_.empty());
}

// Starting under its title at column 74, a text of 27 characters would run to column 100 on a
// screen of 80. The left frame is at 48 and column 49 is kept for the check mark.
TEST_F(MenuBarTest, AHelpPulldownIsShiftedToFitTheScreen) {
  Alt(AltKey('H')).Key(keys::kF1).Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  // The longest texts have 27 characters: they start at column 50, the
  // frame ends at column 78.
  ASSERT_EQ(rowsAtHelp_.size(), 25u);
  EXPECT_EQ(rowsAtHelp_[2].find("Contents"), 50u) << shownAtHelp_;
  EXPECT_EQ(rowsAtHelp_[4].find("Context-Sensitive Help   F1 \xB3"), 50u) << shownAtHelp_;
  EXPECT_EQ(rowsAtHelp_[4][48], '\xB3');
}

// Up from the first item wraps to the last, Kermit Shell. The first Enter chooses it and the
// second closes the box. The missing handler is not reported as an error code: Run still gives 0.
TEST_F(MenuBarTest, ACommandWithoutAHandlerSaysSoInABox) {
  handlers_.Set(Command::kKermitShell, nullptr);
  Alt(AltKey('T')).Key(keys::kUp).Key(keys::kEnter).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(calls_.empty());
  std::string shown;  // the last frame, still with the box
  for (int r = 0; r < 25; ++r) shown += device_.RowText(r) + "\n";
  EXPECT_NE(shown.find("Kermit Shell"), std::string::npos) << shown;
  EXPECT_NE(shown.find("not available in this version"), std::string::npos) << shown;
}

// The fixture gives every command a handler, so an empty calls_ can only come from the flag that
// has no variable bound to it. The second Enter closes the box.
TEST_F(MenuBarTest, AnUnboundCheckFlagIsNotFlippedAndTheItemIsUnavailable) {
  Alt(AltKey('T')).Key(keys::kUp).Key(keys::kUp).Key(keys::kEnter).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(MenuBarTest, EscLeavesFromTheBarAndFromAPulldown) {
  device_.AltTap().Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  Alt(AltKey('E')).Key(keys::kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(calls_.empty());
  // Row 2 held the first item of the pull-down and must be restored.
  EXPECT_EQ(Row(2).find("Undo"), std::string::npos);
}

// --- the mouse

TEST_F(MenuBarTest, APressOnATitleOpensItsPulldownAndReleaseOnAnItemChoosesIt) {
  // Edit covers columns 8 to 11, and row 5 is the fourth entry below the frame. The button stays
  // down until the last event, and the item is chosen by the release, not by the press.
  device_.Mouse(0, 9, kLeftButton).Mouse(5, 12, kLeftButton).Mouse(5, 12, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kCopy, 0, 0}}));
  // The capture is gone: a click below reaches the editor again.
  device_.Click(10, 10);
  int code = NextEvent(kEditor);
  while (code == ev::kMouseMove || code == ev::kMouseEnter) code = NextEvent(kEditor);
  EXPECT_EQ(code, ev::kLeftDown);
}

TEST_F(MenuBarTest, DraggingAlongTheBarSwitchesPulldowns) {
  // Columns 3, 10 and 16 lie on File, Edit and Search. The item is then looked up in the last
  // pull-down opened: row 3 is the second entry of Search.
  device_.Mouse(0, 3, kLeftButton).Mouse(0, 10, kLeftButton).Mouse(0, 16, kLeftButton).Mouse(3, 18, kLeftButton).Mouse(3, 18, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kFindSelected, 0, 12}}));
}

TEST_F(MenuBarTest, ReleasingOnASeparatorOrOverNothingLeaves) {
  struct Case {
    const char* name;
    int row, column;
  };
  // With the first entry at row 2, row 8 is the seventh entry of File. Column 65 lies in the gap
  // between Options, which ends at 54, and Help at 74.
  for (const Case& c : {Case{"separator", 8, 5}, Case{"beside the pull-down", 5, 60}, Case{"bar away from titles", 0, 65}}) {
    SCOPED_TRACE(c.name);
    device_.Mouse(0, 3, kLeftButton).Mouse(c.row, c.column, kLeftButton).Mouse(c.row, c.column, 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Row(2).find("New Application"), std::string::npos);
  }
  EXPECT_TRUE(calls_.empty());
}

// A release on the title chooses nothing and doesn't close the menu, so a plain click opens it for
// use with the keys.
TEST_F(MenuBarTest, ReleasingOnItsTitleKeepsThePulldownForTheKeys) {
  device_.Click(0, 3).Key(keys::kDown).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kOpenApplication, 0, 2}}));
}

TEST_F(MenuBarTest, APressOffTheBarLeavesTheBarLoop) {
  device_.AltTap().Click(10, 10);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(calls_.empty());
}

// RunMenu is called directly because Run waits for an Alt or left press and would skip this key.
// Context 100 shows that File was selected without a pull-down.
TEST_F(MenuBarTest, AnOpeningOtherThanAltOrThePressActsAsAnAltTap) {
  device_.Key(keys::kF1).Key(keys::kEsc);
  InputEvent key{0, ev::kKey, static_cast<int16_t>(keys::kF10), 0, 0, 0, {}};
  EXPECT_EQ(menu_.RunMenu(key), 0);
  EXPECT_EQ(helpContexts_, std::vector<int>{100});
}

// One-cell windows use up the kit's window slots, so opening the pull-down must fail. The menu
// then has to give the focus back and pass on the kit's own code. An Esc left unread does no harm,
// as the next Run reads past it to the Alt press.
TEST_F(MenuBarTest, APulldownThatCannotOpenLeavesWithTheKitsCode) {
  std::vector<kit::Handle> filler;
  for (kit::Handle h = kit_.OpenWindow(1, 1, 1); h > 0; h = kit_.OpenWindow(1, 1, 1)) filler.push_back(h);
  Alt(AltKey('F')).Key(keys::kEsc);
  EXPECT_EQ(Run(), kit::kTooManyWindows);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(input_.FocusWindow(), kEditor);
  for (kit::Handle h : filler) kit_.CloseWindow(h);
  // Room again: the menu works as before.
  Alt(AltKey('F')).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(calls_.size(), 1u);
}

// --- hot letters shared by two entries

constexpr std::array kTwoItems{MenuItem{"Save", "first", CheckFlag::kNone, Command::kSave, 0, 5},
                               MenuItem{"Send", "second", CheckFlag::kNone, Command::kSendAll, 0, 21},
                               MenuItem{"", "", CheckFlag::kNone, Command::kCount, 0, 0}};
// Alpha and Again share the letter A, and both items share S, while Beta has a letter of its own.
// The item list ends with an entry whose text is empty.
constexpr std::array kDuplicates{Menu{"Alpha", "a", 0, kTwoItems}, Menu{"Again", "b", 0, kTwoItems},
                                 Menu{"Beta", "c", 0, kTwoItems}};

class MenuDuplicateTest : public MenuFixture {
 protected:
  void SetUp() override { Build(kDuplicates); }
};

// A shared letter must not open or choose, as the other entry could then never be reached by it.
// Context 202, second title and second item, shows that "s" left the pull-down open; the Enter
// after it makes the one call.
TEST_F(MenuDuplicateTest, ASharedLetterOnlyMovesTheSelection) {
  // From Alpha, "a" selects Again; in its pull-down "s" moves to Send.
  device_.AltTap().Keys("a").Key(keys::kDown).Keys("s").Key(keys::kF1).Key(keys::kEnter);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(helpContexts_, std::vector<int>{202});
  EXPECT_EQ(calls_, (std::vector<Call>{{Command::kSendAll, 0, 21}}));
}

}  // namespace
}  // namespace jov::ui
