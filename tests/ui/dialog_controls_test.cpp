#include <algorithm>

#include "dialog_fixture.h"

namespace jov::ui {
namespace {

using namespace jov::keys;

// Items as a list box takes them: each ended by a NUL, the whole by 0x01.
std::string Packed(const std::vector<std::string>& items) {
  std::string packed;
  for (const std::string& i : items) packed += i + '\0';
  return packed + '\x01';
}

int CompareText(std::string_view a, std::string_view b) { return a.compare(b); }

class DialogControlsTest : public DialogFixture {
 protected:
  // A dialog of 16 by 50: "Name:" (0), a list "Items" of 10 rows linked
  // to it (1), OK (2) and Cancel (3).
  void OpenList(const std::vector<std::string>& items, ItemTransform transform = nullptr,
                DialogValidation validation = nullptr) {
    ASSERT_EQ(dialog_.OpenDialog(16, 50, " List ", 4, std::move(validation), 2001), 0);
    ASSERT_EQ(dialog_.AddEditField(1, 1, "Name:", 40, 60, &name_), 0);
    ASSERT_EQ(dialog_.AddListBox(3, 1, 10, 30, "Items", Packed(items), nullptr, 0, std::move(transform)), 1);
    ASSERT_EQ(dialog_.AddButton(14, 12, "OK", result::kOk, true), 2);
    ASSERT_EQ(dialog_.AddButton(14, 25, "Cancel", result::kCancel, false), 3);
  }
  std::string name_;
};

TEST_F(DialogControlsTest, TheFindDialogAsDrawn) {
  OpenFind();
  // "Find What:" at column 1, "[" at 12, 27 cells of text from 13, "]" at 40.
  const std::string field = BoxRow(1);
  EXPECT_EQ(field.substr(1, 10), "Find What:");
  EXPECT_EQ(field[12], '[');
  EXPECT_EQ(field.substr(13, 27), "needle" + std::string(21, ' '));
  EXPECT_EQ(field[40], ']');
  EXPECT_EQ(BoxRow(3).substr(1, 26), "[ ] Match Upper/Lowercase ");
  // The group variable was 1: the second button is marked.
  EXPECT_EQ(BoxRow(5).substr(1, 25), "( ) Search Current Window");
  EXPECT_EQ(BoxRow(6).substr(1, 22), "(\x07) Search Application");
  // "OK", two cells, spans the same eight cells as a four-cell text would.
  EXPECT_EQ(BoxRow(8).substr(4, 8), "<  OK  >");
  EXPECT_EQ(BoxRow(8).substr(16, 10), "< Cancel >");
  EXPECT_EQ(BoxRow(8).substr(30, 8), "< Help >");
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, ButtonBracketsShowTheCurrentAction) {
  OpenFind([&](Dialog&) {
    // Seen from the Cancel button: its brackets are the marked ones.
    EXPECT_EQ(BoxAttr(8, 16), kShortCutKeyAttr);
    EXPECT_EQ(BoxAttr(8, 25), kShortCutKeyAttr);
    EXPECT_EQ(BoxAttr(8, 4), kSystemTextAttr);
    return true;
  });
  dialog_.SetHelp([&](int) {
    // Seen from the field: the default button holds the current action.
    EXPECT_EQ(BoxAttr(8, 4), kShortCutKeyAttr);
    EXPECT_EQ(BoxAttr(8, 11), kShortCutKeyAttr);
    EXPECT_EQ(BoxAttr(8, 16), kSystemTextAttr);
    EXPECT_EQ(BoxAttr(8, 30), kSystemTextAttr);
  });
  device_.Key(kF1).Key(kShiftTab).Key(kShiftTab).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kCancel);
}

TEST_F(DialogControlsTest, AFreshlyFocusedFieldIsHighlightedUntilItsFirstKey) {
  std::vector<uint8_t> seen;
  OpenFind([&](Dialog&) {
    seen.push_back(BoxAttr(1, 13));
    return seen.size() > 1;
  });
  dialog_.SetHelp([&](int) { seen.push_back(BoxAttr(1, 13)); });
  // Enter (refused) keeps the highlight; a Right arrow ends it; Tab away
  // and F1 back give it again.
  device_.Key(kEnter).Key(kRight).Key(kF1).Key(kTab).Key(kF1).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(seen, (std::vector<uint8_t>{kSystemSelectAttr, kSystemTextAttr, kSystemTextAttr, kSystemSelectAttr}));
}

TEST_F(DialogControlsTest, ALongFieldScrollsAndStopsAtItsMaximum) {
  std::string text;
  ASSERT_EQ(dialog_.OpenDialog(4, 60, " Send ", 2, nullptr, 0), 0);
  ASSERT_EQ(dialog_.AddEditField(1, 1, "", 58, 80, &text), 0);
  ASSERT_EQ(dialog_.AddButton(3, 30, "OK", result::kOk, true), 1);
  std::string typed;
  for (int i = 0; i < 85; ++i) typed += static_cast<char>('a' + i % 26);
  device_.Keys(typed);
  device_.Key(kEnter);
  EXPECT_EQ(dialog_.RunDialog(), result::kOk);
  EXPECT_EQ(text, typed.substr(0, 80));
  EXPECT_EQ(ErrorTones(), 5);
  // Inside the brackets the end of the text shows.
  const std::string row = BoxRow(1);
  EXPECT_EQ(row[1], '[');
  EXPECT_EQ(row[58], ']');
  EXPECT_NE(row.find(typed.substr(60, 19)), std::string::npos);
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, ABufferLongerThanTheMaximumIsCut) {
  std::string text(30, 'q');
  ASSERT_EQ(dialog_.OpenDialog(4, 60, " Get ", 2, nullptr, 0), 0);
  ASSERT_EQ(dialog_.AddEditField(1, 1, "Name:", 30, 0, &text), 0);
  ASSERT_EQ(dialog_.AddButton(3, 30, "OK", result::kOk, true), 1);
  EXPECT_EQ(text, std::string(22, 'q'));  // 30 - 2 - 6 cells inside the brackets
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, CharactersEachControlTakes) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;  // typed after the Tabs
    int tabs;
    std::string text;
    int16_t matchCase;
    int16_t scope;
    int errorTones;
  };
  const Case cases[] = {
      {"a character outside printable ASCII", {0xE0, 0x01, 's'}, 0, "needles", 0, 1, 2},
      {"y on a check box", {'y'}, 1, "needle", 0, 1, 1},
      {"X, x and space flip the check box", {'X', 'x', ' '}, 1, "needle", 1, 1, 0},
      {"Backspace on a check box is quiet", {kBackspace}, 1, "needle", 0, 1, 0},
      {"space chooses a radio button", {' '}, 2, "needle", 0, 0, 0},
      {"X on a radio button", {'X'}, 2, "needle", 0, 1, 1},
      {"Up and Down in a field do nothing", {kUp, kDown, 's'}, 0, "needles", 0, 1, 0},
  };
  for (const Case& c : cases) {
    findText_ = "needle";
    matchCase_ = 0;
    scope_ = 1;
    heard_.clear();
    OpenFind();
    device_.Key(kEnd);
    for (int i = 0; i < c.tabs; ++i) device_.Key(kTab);
    for (uint16_t k : c.keys) device_.Key(k);
    device_.Key(kEnter);
    EXPECT_EQ(RunAndClose(), result::kOk) << c.what;
    EXPECT_EQ(findText_, c.text) << c.what;
    EXPECT_EQ(matchCase_, c.matchCase) << c.what;
    EXPECT_EQ(scope_, c.scope) << c.what;
    EXPECT_EQ(ErrorTones(), c.errorTones) << c.what;
  }
}

TEST_F(DialogControlsTest, ASetCheckBoxIsClearedByX) {
  matchCase_ = 5;  // any nonzero value counts as set
  OpenFind();
  EXPECT_EQ(BoxRow(3)[2], 'X');
  device_.Key(kTab).Key('X').Key(kEnter);
  EXPECT_EQ(dialog_.RunDialog(), result::kOk);
  EXPECT_EQ(matchCase_, 0);
  EXPECT_EQ(BoxRow(3)[2], ' ');
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, ChoosingARadioButtonMovesTheMark) {
  OpenFind();
  device_.Key(kTab).Key(kTab).Key(' ').Key(kEnter);
  EXPECT_EQ(dialog_.RunDialog(), result::kOk);
  EXPECT_EQ(scope_, 0);
  EXPECT_EQ(BoxRow(5)[2], '\x07');
  EXPECT_EQ(BoxRow(6)[2], ' ');
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, GroupFrameAndListFrame) {
  ASSERT_EQ(dialog_.OpenDialog(10, 40, "", 2, nullptr, 0), 0);
  EXPECT_EQ(dialog_.DrawGroupFrame(0, 1, 4, 12, " Long label here "), 0);
  EXPECT_EQ(BoxRow(0).substr(1, 12), "\xDA Long labe\xBF");
  EXPECT_EQ(BoxRow(1).substr(1, 12), "\xB3          \xB3");
  EXPECT_EQ(BoxRow(3).substr(1, 12), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  ASSERT_EQ(dialog_.AddListBox(2, 20, 8, 12, "Dirs", Packed({"A", "B"}), nullptr, kNoLinkedField, nullptr), 0);
  EXPECT_EQ(BoxRow(2).substr(20, 4), "Dirs");
  EXPECT_EQ(BoxRow(3).substr(20, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  // Items from row 4, the scroll bar on the frame's right edge.
  EXPECT_EQ(BoxRow(4).substr(20, 12), "\xB3 A        \x18");
  EXPECT_EQ(BoxRow(5).substr(20, 12), "\xB3 B        \xDB");
  EXPECT_EQ(BoxRow(8).substr(20, 12), "\xB3          \x19");
  EXPECT_EQ(BoxRow(9).substr(20, 1), "\xC0");
  EXPECT_EQ(dialog_.DrawGroupFrame(8, 30, 4, 12, ""), kDialogMisuse);  // beyond the box
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, ItemKeyLetters) {
  struct Case {
    const char* item;
    char letter;
  };
  const Case cases[] = {
      {"HOME DIR1 ALPHA", 'A'}, {"HOME BETA", 'B'},  {"{ HOME GAMES PRG }", 'P'}, {" NAME.APP", 'N'},
      {"[-A-]", '['},          {"TRAIL ", 'T'},     {"", '\0'},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemKeyLetter(c.item), c.letter) << c.item;
}

TEST_F(DialogControlsTest, TypingALetterFindsTheNextItemWithIt) {
  struct Case {
    std::string typed;
    std::string chosen;
  };
  // Just focused, the search starts on the selected item itself; later it
  // starts after it and wraps.
  const Case cases[] = {
      {"b", "HOME BETA"},
      {"a", "HOME DIR1 ALPHA"},
      {"aa", "{ HOME APPLE }"},
      {"aaa", "HOME DIR1 ALPHA"},
      {"z", "HOME DIR1 ALPHA"},
      {"bA", "{ HOME APPLE }"},
  };
  for (const Case& c : cases) {
    name_.clear();
    OpenList({"HOME DIR1 ALPHA", "HOME BETA", "{ HOME APPLE }"});
    device_.Key(kTab).Keys(c.typed).Key(kEnter);
    EXPECT_EQ(RunAndClose(), result::kOk) << c.typed;
    EXPECT_EQ(name_, c.chosen) << c.typed;
  }
}

TEST_F(DialogControlsTest, ListKeysMoveTheSelectionAndTheLinkedField) {
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back("ITEM" + std::to_string(100 + i));
  struct Case {
    std::vector<uint16_t> keys;
    std::string chosen;
  };
  // Seven visible rows: PgDn moves seven.
  const Case cases[] = {
      {{}, "ITEM100"},
      {{kDown, kDown}, "ITEM102"},
      {{kUp}, "ITEM100"},
      {{kEnd, kDown}, "ITEM129"},
      {{kPgDn}, "ITEM107"},
      {{kEnd, kPgUp}, "ITEM122"},
      {{kEnd, kHome, kRight}, "ITEM100"},
  };
  for (const Case& c : cases) {
    name_ = "typed";
    OpenList(items, [](std::string_view item) { return "<" + std::string(item) + ">"; });
    device_.Key(kTab);
    for (uint16_t k : c.keys) device_.Key(k);
    device_.Key(kEnter);
    EXPECT_EQ(RunAndClose(), result::kOk) << c.chosen;
    EXPECT_EQ(name_, "<" + c.chosen + ">");
  }
}

// Passing through a list leaves the name typed in its linked field; a key
// used in the list (Enter included) puts the item there.
TEST_F(DialogControlsTest, TabbingThroughAListKeepsTheLinkedField) {
  struct Case {
    std::vector<uint16_t> keys;
    std::string name;
  };
  const Case cases[] = {
      {{kTab, kTab, kEnter}, "typed"},
      {{kTab, kShiftTab, kEnd, kEnter}, "typed"},
      {{kTab, kDown, kTab, kEnter}, "<B>"},
      {{kTab, kEnter}, "<A>"},
  };
  for (const Case& c : cases) {
    name_ = "typed";
    OpenList({"A", "B", "C"}, [](std::string_view item) { return "<" + std::string(item) + ">"; });
    for (uint16_t k : c.keys) device_.Key(k);
    EXPECT_EQ(RunAndClose(), result::kOk) << c.name;
    EXPECT_EQ(name_, c.name);
  }
}

TEST_F(DialogControlsTest, TheCursorWaitsOnTheFocusedControl) {
  struct Case {
    std::vector<uint16_t> keys;
    int row;
    int column;
  };
  // The linked field is drawn after the list takes the focus; the cursor
  // still waits on the selected item (box row 6), or on the OK button's
  // text.
  const Case cases[] = {{{kTab, kDown}, 6, 3}, {{kTab, kTab}, 14, 11}};
  for (const Case& c : cases) {
    kit::WindowGeometry seen;
    OpenList({"ONE", "TWO"}, nullptr, [&](Dialog& d) {
      kit_.Geometry(d.BoxWindow(), seen);
      return true;
    });
    for (uint16_t k : c.keys) device_.Key(k);
    device_.Key(kEnter);
    EXPECT_EQ(RunAndClose(), result::kOk);
    EXPECT_EQ(seen.cursorRow, c.row) << c.row;
    EXPECT_EQ(seen.cursorColumn, c.column) << c.row;
  }
}

TEST_F(DialogControlsTest, AnEmptyListTakesNoKeys) {
  name_ = "kept";
  OpenList({});
  device_.Key(kTab).Key(kDown).Key('a').Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "kept");
  EXPECT_EQ(ErrorTones(), 0);
}

TEST_F(DialogControlsTest, ItemsAreReadUpToTheEndMark) {
  using namespace std::string_literals;
  struct Case {
    std::string packed;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"A\0B\0\x01"s, {"A", "B"}},
      {"A\0B\0\x01" "C\0"s, {"A", "B"}},  // nothing after the mark
      {"A\0B"s, {"A", "B"}},    // no end mark
      {"A\x01"s, {"A"}},       // no NUL before the mark
      {"\0\x01"s, {""}},       // one empty item
      {"\x01"s, {}},
      {""s, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dialog_.OpenDialog(16, 50, " List ", 1, nullptr, 0), 0);
    ASSERT_EQ(dialog_.AddListBox(1, 1, 10, 30, "", c.packed, nullptr, kNoLinkedField, nullptr), 0);
    EXPECT_EQ(dialog_.ListItems(0), c.items) << c.packed.size();
    dialog_.CloseDialog();
  }
}

TEST_F(DialogControlsTest, ThreeHundredItemsKeepTheFirst256AfterSorting) {
  std::vector<std::string> items;
  for (int i = 299; i >= 0; --i) items.push_back("V" + std::to_string(1000 + i));
  ASSERT_EQ(dialog_.OpenDialog(16, 50, " List ", 1, nullptr, 0), 0);
  ASSERT_EQ(dialog_.AddListBox(1, 1, 10, 30, "", Packed(items), CompareText, kNoLinkedField, nullptr), 0);
  const std::vector<std::string> kept = dialog_.ListItems(0);
  ASSERT_EQ(kept.size(), 256u);
  EXPECT_EQ(kept.front(), "V1000");
  EXPECT_EQ(kept.back(), "V1255");
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  dialog_.CloseDialog();
}

TEST_F(DialogControlsTest, ClickingAnItemSelectsItClickingItAgainChoosesIt) {
  OpenList({"ONE", "TWO", "THREE"});
  // The items start at box row 5, column 2.
  ClickAt(6, 5);  // TWO: the list takes the focus
  ClickAt(7, 5);  // THREE
  ClickAt(7, 5);  // THREE again, same column: as Enter
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "THREE");
}

TEST_F(DialogControlsTest, ClickingTwiceOnAnUnfocusedListsItemChoosesIt) {
  OpenList({"ONE", "TWO", "THREE"});
  ClickAt(6, 5);
  ClickAt(6, 5);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "TWO");
}

TEST_F(DialogControlsTest, ASecondClickElsewhereOnTheRowOnlySelects) {
  OpenList({"ONE", "TWO", "THREE"});
  ClickAt(6, 5);
  ClickAt(6, 8);  // another column: not a choice
  device_.Key(kDown).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "THREE");
}

TEST_F(DialogControlsTest, TheScrollBarMovesTheSelection) {
  std::vector<std::string> items;
  for (int i = 0; i < 40; ++i) items.push_back("ITEM" + std::to_string(100 + i));
  OpenList(items);
  // The bar: box column 30, rows 5 (up arrow) to 11 (down arrow).
  ClickAt(11, 30);  // the list is not focused: it takes the focus only
  ClickAt(11, 30);  // one down
  ClickAt(11, 30);  // and another
  ClickAt(5, 30);   // one up
  device_.Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "ITEM101");
}

TEST_F(DialogControlsTest, DraggingTheThumbMovesTheSelection) {
  std::vector<std::string> items;
  for (int i = 0; i < 40; ++i) items.push_back("ITEM" + std::to_string(100 + i));
  OpenList(items);
  device_.Key(kTab);
  // Thumb on row 6; dragged to the last track row (10): position 4 of 4.
  device_.Mouse(ScreenRow(6), ScreenColumn(30), console::kLeftButton)
      .Mouse(ScreenRow(8), ScreenColumn(30), console::kLeftButton)
      .Mouse(ScreenRow(10), ScreenColumn(30), console::kLeftButton)
      .Mouse(ScreenRow(10), ScreenColumn(30), 0);
  device_.Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "ITEM139");
}

TEST_F(DialogControlsTest, ValidationRefillsAListAndSetsTheField) {
  int calls = 0;
  OpenList({"OLD1", "OLD2"}, nullptr, [&](Dialog& d) {
    if (++calls > 1) return true;
    EXPECT_EQ(d.RefillListBox(1, Packed({"NEW2", "NEW1"}), CompareText), 0);
    EXPECT_EQ(d.RefillListBox(0, Packed({"X"}), nullptr), kDialogMisuse);
    EXPECT_EQ(d.SetEditText(0, "*.VAR"), 0);
    EXPECT_EQ(d.SetEditText(1, "x"), kDialogMisuse);
    d.FocusControl(0);
    return false;
  });
  device_.Key(kTab).Key(kDown).Key(kEnter);  // refused: refilled
  device_.Key(kEnter);
  EXPECT_EQ(dialog_.RunDialog(), result::kOk);
  EXPECT_EQ(name_, "*.VAR");
  EXPECT_EQ(dialog_.ListItems(1), (std::vector<std::string>{"NEW1", "NEW2"}));
  EXPECT_EQ(dialog_.ListSelection(1), 0);
  dialog_.CloseDialog();
}

}  // namespace
}  // namespace jov::ui
