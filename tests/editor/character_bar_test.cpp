/*
 * Checks the layout of the character bar's labels as a plain function, then the bar at work above
 * real windows. In the fixture, the loop hands mouse events on the bar to HandleEvent, and a
 * chosen character comes back as an insertion request key that InsertText answers from the bar's
 * buffer. The text therefore changes only once Settle has run the loop. The tests compare window
 * places, screen rows and the first text line with the text form of the chosen label's code.
 */
#include "editor/character_bar.h"

#include <gtest/gtest.h>

#include "editor/insert_text.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

using Rows = std::vector<std::pair<int, int>>;
using namespace jov::keys;

TEST(CharacterBarLayout, LabelsStandTwoBlanksApartOnRowsOfAtMost76Columns) {
  for (const bool direct : {false, true}) {
    const std::vector<BarLabel> labels = LayOutCharacterBar(CharOptions{direct, false});
    ASSERT_EQ(labels.size(), 51u);
    for (size_t i = 0; i < labels.size(); ++i) {
      const BarLabel& l = labels[i];
      EXPECT_LE(l.column + l.width - 1, 76) << i;  // the text is written from column 1
      if (i == 0 || labels[i - 1].row != l.row) {
        EXPECT_EQ(l.column, 3) << i;
        // It did not fit after the last label of the row before.
        if (i > 0) {
          // A break between rows must have been needed. If the last label ends at column 70, the
          // next would start at 73. With width 4 it would end at 76 and still fit (70 + 4 + 6 =
          // 80), while width 5 gives 81 and has to wrap.
          EXPECT_GT(labels[i - 1].column + labels[i - 1].width - 1 + l.width + 6, 80) << i;
        }
      } else {
        EXPECT_EQ(l.column, labels[i - 1].column + labels[i - 1].width + 2) << i;
      }
    }
    EXPECT_EQ(labels.back().code, 10);
  }
  const std::vector<BarLabel> named = LayOutCharacterBar(CharOptions{false, false});
  const std::vector<BarLabel> direct = LayOutCharacterBar(CharOptions{true, false});
  EXPECT_EQ(named[6].label, "integral");
  EXPECT_EQ(named.back().label, "newline");
  EXPECT_EQ(direct[6].label.size(), 1u);
  // More single characters fit on a row than names.
  const auto firstOfRow1 = [](const std::vector<BarLabel>& labels) {
    size_t i = 0;
    while (labels[i].row == 0) ++i;
    return i;
  };
  EXPECT_GT(firstOfRow1(direct), firstOfRow1(named));
}

class CharacterBarTest : public WindowFixture {
 protected:
  CharacterBarTest() {
    EXPECT_EQ(windows_.SetUp(), kOk);
    EXPECT_EQ(bar_.Build(), kOk);
    // Build has to run before the bar's window is handed to the loop, and the windows have to be
    // set up before Build.
    barLoop_.SetBar(bar_.Window(), [this](const ui::InputEvent& e) { bar_.HandleEvent(e); });
  }
  // The main loop of the program: the insertion request lands the text.
  void Settle() {
    // Stops after three idle rounds in a row. A round that did something sets the count back to 0,
    // because its work may have queued an event for the next round, as a click queues the
    // insertion.
    for (int idle = 0; idle < 3;) idle = barLoop_.RunRound() ? 0 : idle + 1;
  }
  std::string FirstLine() { return LineOf(windows_.Active(), 0); }
  // The text form of a label's code, made with the same default CharOptions that bar_ is built
  // with, so it equals what an insertion should leave in the line.
  std::string Expected(int index) {
    const TextPiece piece = CalcCharToText(bar_.Labels()[static_cast<size_t>(index)].code, CharOptions{});
    return std::string(piece.bytes.data(), piece.length);
  }
  int Count() const { return static_cast<int>(bar_.Labels().size()); }
  int LastRow() const { return bar_.Labels().back().row; }

  CharacterBar bar_{windows_, ui_, CharOptions{}};
  // Declared after bar_, which its handler uses, so the loop is also destroyed first.
  EditorLoop barLoop_{windows_, ui_, [this](WindowManager& windows, ManagedWindow& w, const ui::InputEvent& e) {
                     // Only the insertion request is taken out here; other events go on to the
                     // normal edit keys.
                     if (e.code == ui::ev::kKey && static_cast<uint16_t>(e.param1) == kInsertCharacterKey) {
                       InsertText(windows.State(), w.edit, bar_.InsertBuffer(), false);
                       return;
                     }
                     HandleEditKey(windows, w, e, handlers_);
                   }};
};

TEST_F(CharacterBarTest, ShowingTakesARowFromTheFirstWindowWithTwoAndHidingGivesItBack) {
  windows_.ToggleSplit();
  ManagedWindow& top = windows_.WindowAt(0);
  while (top.place.Height() > 1) windows_.ResizeWindow(top, -1);
  const Rows before = Places();
  // With its height down to 1 the upper window has no row to spare, which forces the bar to take
  // its row from the second window.
  ASSERT_EQ(before[0], (std::pair<int, int>{1, 2}));
  EXPECT_EQ(bar_.Show(true), kOk);
  // The upper window moves down whole, from {1, 2} to {2, 3}, and the second one starts a row
  // later.
  EXPECT_EQ(Places(), (Rows{{2, 3}, {before[1].first + 1, 23}}));
  EXPECT_TRUE(settings_.IsOn(SettingId::ShowCharBar));
  EXPECT_EQ(Row(1).substr(0, 5), "\x1E  \xAE ");  // the arrow, then "«"
  EXPECT_EQ(static_cast<uint8_t>(Row(1).back()), 0x1F);
  EXPECT_EQ(bar_.Show(false), kOk);
  // The freed row goes to the upper window, now {1, 3}; the second window keeps its later start.
  EXPECT_EQ(Places(), (Rows{{1, 3}, {before[1].first + 1, 23}}));
  EXPECT_FALSE(settings_.IsOn(SettingId::ShowCharBar));
  EXPECT_NE(Row(1).find("UNTITLED.APP"), std::string::npos);
}

TEST_F(CharacterBarTest, AfterTheBarMovesTheFrameAClickStillReachesTheWindowUnderIt) {
  windows_.ToggleSplit();
  ManagedWindow& upper = windows_.WindowAt(0);
  windows_.ActivateWindow(upper);
  ASSERT_EQ(bar_.Show(true), kOk);  // the frame's mouse region is placed again
  // Read after Show, since the bar has moved the frame and an earlier row number would miss the
  // text.
  const int lowerTextRow = windows_.WindowAt(1).place.titleRow + 1;
  device_.Click(lowerTextRow, 5);
  Settle();
  EXPECT_EQ(&windows_.Active(), &windows_.WindowAt(1));
}

TEST_F(CharacterBarTest, AClickInsertsTheLabelUnderItAndTheArrowsScroll) {
  ASSERT_EQ(bar_.Show(true), kOk);
  const BarLabel& pi = bar_.Labels()[5];
  device_.Click(1, pi.column + pi.width);  // the blank after a label is still its own
  Settle();
  EXPECT_EQ(FirstLine(), Expected(5));
  EXPECT_EQ(bar_.Selection(), 5);
  device_.Click(1, 1);  // before the first label: nothing
  Settle();
  // A click that hits neither a label nor an arrow is answered by the error tone and leaves text
  // and choice alone.
  EXPECT_EQ(ErrorTones(), 1);
  device_.Click(1, 0);
  Settle();
  // Scrolling up from row 0 wraps to the last row, so of the two clicks on the right arrow below
  // the first wraps back to row 0 and the second reaches row 1.
  EXPECT_EQ(bar_.TopRow(), LastRow());
  device_.Click(1, 79);
  device_.Click(1, 79);
  Settle();
  EXPECT_EQ(bar_.TopRow(), 1);
  // Scrolling inserts nothing, so the line still holds just the first label's text.
  EXPECT_EQ(FirstLine(), Expected(5));
}

TEST_F(CharacterBarTest, PasteVexonCharacterChoosesWithTheKeys) {
  ASSERT_EQ(bar_.Show(true), kOk);
  const int firstOfRow1 = [&] {
    int i = 0;
    while (bar_.Labels()[static_cast<size_t>(i)].row == 0) ++i;
    return i;
  }();
  // A selection of -1 means that only the row of the choice is checked, which must then be the
  // last one.
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int selection;
    bool inserts;
  };
  const Case cases[] = {
      {"Ctrl+End, Right wraps to the first", {kCtrlEnd, kRight, kEnter}, 0, true},
      {"Left before the first is the last", {kCtrlHome, kShiftTab, kEnter}, Count() - 1, true},
      {"End, Tab: the next row's first", {kCtrlHome, kEnd, kTab, kEnter}, firstOfRow1, true},
      {"Home on the second row", {kCtrlHome, kDown, kHome, kEsc}, firstOfRow1, false},
      {"Up from the first row goes to the last row", {kCtrlHome, kUp, kEsc}, -1, false},
      {"another key sounds the error tone", {kCtrlHome, 'x', kEsc}, 0, false},
  };
  for (const Case& c : cases) {
    const std::string before = FirstLine();
    // The keys are queued before the command starts, so it finds the whole choice waiting, closed
    // by Enter or Esc.
    for (uint16_t k : c.keys) device_.Key(k);
    bar_.PasteVexonCharacter();
    Settle();
    if (c.selection >= 0) {
      EXPECT_EQ(bar_.Selection(), c.selection) << c.what;
    } else {
      EXPECT_EQ(bar_.Labels()[static_cast<size_t>(bar_.Selection())].row, LastRow()) << c.what;
    }
    // The cases share one line, so an inserting case adds its text to what the earlier ones left,
    // and a case ended by Esc must add nothing.
    EXPECT_EQ(FirstLine(), c.inserts ? before + Expected(bar_.Selection()) : before) << c.what;
    EXPECT_EQ(ui_.status.DefaultText().substr(0, 10), std::string(kEditStatusText).substr(0, 10)) << c.what;
  }
  // The tone comes from the 'x' case alone; wrapping at either end of the labels is silent.
  EXPECT_EQ(ErrorTones(), 1);
}

TEST_F(CharacterBarTest, PasteVexonCharacterTakesTheMouse) {
  ASSERT_EQ(bar_.Show(true), kOk);
  // An arrow scrolls and the choice follows to the same column of the new row.
  device_.Key(kCtrlHome).Click(1, 79).Key(kEnter);
  bar_.PasteVexonCharacter();
  Settle();
  // Ctrl+Home chooses label 0 at column 3 of row 0. The arrow goes to row 1, whose first label
  // stands at column 3 as well.
  EXPECT_EQ(bar_.Labels()[static_cast<size_t>(bar_.Selection())].row, 1);
  EXPECT_EQ(bar_.Labels()[static_cast<size_t>(bar_.Selection())].column, 3);
  const std::string before = FirstLine();
  // A click on a label inserts it and ends the command.
  const BarLabel& second = bar_.Labels()[1];
  // The bar still shows row 1 from the first part, so the left arrow has to bring back row 0
  // before label 1 can be clicked. No Enter follows, as the click itself ends the command.
  device_.Click(1, 0).Click(1, second.column);
  bar_.PasteVexonCharacter();
  Settle();
  EXPECT_EQ(bar_.Selection(), 1);
  EXPECT_EQ(FirstLine(), before + Expected(1));
}

TEST_F(CharacterBarTest, WithTheBarHiddenPasteShowsItOnlyForTheChoice) {
  const Rows before = Places();
  device_.Key(kCtrlEnd).Key(kEnter);  // the newline character, as its text form
  bar_.PasteVexonCharacter();
  Settle();
  EXPECT_FALSE(bar_.Shown());
  EXPECT_EQ(Places(), before);
  EXPECT_EQ(FirstLine(), Expected(Count() - 1));
  // The newline character goes in as text and does not break the line.
  EXPECT_EQ(windows_.Active().edit.lineCount, 1);
}

}  // namespace
}  // namespace jov::editor
