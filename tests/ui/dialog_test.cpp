/*
 * Drives a dialog with scripted keys and clicks and checks the result code, the caller's variables
 * and the focus left behind. Input is queued on the device before RunDialog starts, so a script
 * has to contain whatever closes the dialog, and a validation callback runs in the middle of it.
 * The Find dialog numbers its controls 0 for the field, 1 for the check box, 2 and 3 for the radio
 * buttons and 4 to 6 for OK, Cancel and Help; Tab visits them in that order.
 */
#include "dialog_fixture.h"

namespace jov::ui {
namespace {

using namespace jov::keys;

class DialogTest : public DialogFixture {};

TEST_F(DialogTest, KeysGiveTheResultOfTheCurrentAction) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int result;
    std::string text;  // in the caller's buffer afterwards
  };
  // Four Tabs from the field pass the check box and both radio buttons and stop on OK, five stop
  // on Cancel; seven go once round the seven controls, back to the field, where Enter means the
  // default again.
  const Case cases[] = {
      {"Enter in the field gives the default", {'s', kEnter}, result::kOk, "needles"},
      {"Esc cancels and keeps the buffer", {'s', kEsc}, result::kCancel, "needle"},
      {"Enter on Cancel", {kTab, kTab, kTab, kTab, kTab, kEnter}, result::kCancel, "needle"},
      {"Enter on OK", {kTab, kTab, kTab, kTab, kEnter}, result::kOk, "needle"},
      {"Shift+Tab wraps to Help, back to Cancel", {kShiftTab, kShiftTab, kEnter}, result::kCancel, "needle"},
      {"Tab leaves a button: the default again", {kTab, kTab, kTab, kTab, kTab, kTab, kTab, kEnter},
       result::kOk, "needle"},
  };
  for (const Case& c : cases) {
    findText_ = "needle";
    OpenFind();
    // End drops the highlight of the freshly entered field; without it the 's' would replace
    // "needle" instead of extending it.
    device_.Key(kEnd);
    for (uint16_t k : c.keys) device_.Key(k);
    EXPECT_EQ(RunAndClose(), c.result) << c.what;
    EXPECT_EQ(findText_, c.text) << c.what;
  }
}

TEST_F(DialogTest, HelpShowsTheContextAndPutsTheFocusOnTheFirstControl) {
  OpenFind();
  // Enter on Help, then F1 from the check box: each time the focus goes to
  // the text field, where the typed letters land.
  device_.Key(kShiftTab).Key(kEnter).Key(kEnd).Key('1').Key(kTab).Key(kF1).Key(kEnd).Key('2').Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(helpShown_, (std::vector<int>{2101, 2101}));
  EXPECT_EQ(findText_, "needle12");
}

// A field entered shows its text highlighted: a character typed first
// replaces it; a movement key, Backspace or a click first keeps it.
TEST_F(DialogTest, TypingOverAFreshlyEnteredFieldReplacesItsText) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    const char* text;
  };
  // Backspace at the start of the text has nothing to delete but ends the highlight, so 'x' goes
  // in front: "xneedle". Leaving with Tab and coming back highlights the whole text again, so 'y'
  // replaces "needlex".
  const Case cases[] = {
      {"typed at once", {'x', 'y'}, "xy"},
      {"after a movement", {kEnd, 'x'}, "needlex"},
      {"Backspace first", {kBackspace, 'x'}, "xneedle"},
      {"entered again by Tab", {kEnd, 'x', kTab, kShiftTab, 'y'}, "y"},
  };
  for (const Case& c : cases) {
    findText_ = "needle";
    OpenFind();
    for (uint16_t k : c.keys) device_.Key(k);
    device_.Key(kEnter);
    EXPECT_EQ(RunAndClose(), result::kOk) << c.what;
    EXPECT_EQ(findText_, c.text) << c.what;
  }
}

TEST_F(DialogTest, ARefusingValidationKeepsTheDialogOpenOnTheFieldItNames) {
  int calls = 0;
  std::vector<int> actions;
  std::vector<int> focused;
  OpenFind([&](Dialog& d) {
    actions.push_back(d.CurrentAction());
    focused.push_back(d.FocusedControl());
    if (d.CurrentAction() == result::kCancel) return true;
    if (++calls > 1) return true;
    // Moving the focus before returning false decides where the dialog goes on: the second call
    // sees control 0 instead of 4.
    d.FocusControl(0);
    return false;
  });
  // Refused from the OK button; the focus is then on the field, whose text
  // stayed, and Enter there gives the default again.
  device_.Key(kEnd).Key('x').Key(kTab).Key(kTab).Key(kTab).Key(kTab).Key(kEnter).Key(kEnd).Key('y').Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(findText_, "needlexy");
  EXPECT_EQ(actions, (std::vector<int>{result::kOk, result::kOk}));
  EXPECT_EQ(focused, (std::vector<int>{4, 0}));
}

TEST_F(DialogTest, ValidationSeesCancelAndMaySetTheResult) {
  std::vector<int> actions;
  OpenFind([&](Dialog& d) {
    actions.push_back(d.CurrentAction());
    // The code set here replaces the button's own as RunDialog's return value, so the run gives 10
    // although OK was the action.
    if (d.CurrentAction() == result::kOk) d.SetCurrentAction(10);
    return true;
  });
  device_.Key(kEnter);
  EXPECT_EQ(RunAndClose(), 10);
  OpenFind([&](Dialog& d) {
    actions.push_back(d.CurrentAction());
    return true;
  });
  device_.Key(kShiftTab).Key(kShiftTab).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kCancel);
  EXPECT_EQ(actions, (std::vector<int>{result::kOk, result::kCancel}));
}

TEST_F(DialogTest, RefusedFromAButtonThatKeepsTheFocusItsCodeStaysCurrent) {
  int calls = 0;
  // Refuses the first call and accepts the second without touching the focus, so the second Enter
  // must find Cancel still current rather than the default OK.
  OpenFind([&](Dialog&) { return ++calls > 1; });
  // Enter on Cancel is refused (this callback does not accept Cancel at
  // once); the focus stays on Cancel, so the next Enter still cancels.
  device_.Key(kShiftTab).Key(kShiftTab).Key(kEnter).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kCancel);
  EXPECT_EQ(calls, 2);
}

TEST_F(DialogTest, ClicksToggleAndPressInOneClick) {
  OpenFind();
  ClickAt(3, 2);   // the check box's brackets
  ClickAt(3, 8);   // its label: not part of the control
  ClickAt(5, 1);   // the first radio button
  ClickAt(0, 20);  // nothing there
  ClickAt(8, 4);   // OK's "<"
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(matchCase_, 1);
  EXPECT_EQ(scope_, 0);
  // One tone each for the label and the empty cell; the three clicks that hit a control are
  // silent.
  EXPECT_EQ(ErrorTones(), 2);
}

TEST_F(DialogTest, AClickedButtonGivesItsOwnCode) {
  struct Case {
    int column;
    int result;
  };
  // OK spans columns 4 to 11, Cancel 16 to 25, Help 30 to 37.
  const Case cases[] = {{11, result::kOk}, {16, result::kCancel}, {25, result::kCancel}};
  // The columns tried are edge cells of the buttons. AddButton takes the middle column: Cancel, 10
  // cells wide and placed at 21, begins at 21 - 5 = 16 and ends at 25.
  for (const Case& c : cases) {
    OpenFind();
    ClickAt(8, c.column);
    EXPECT_EQ(RunAndClose(), c.result) << c.column;
  }
  OpenFind();
  ClickAt(8, 30);  // Help: shown, the dialog stays
  device_.Key(kEsc);
  EXPECT_EQ(RunAndClose(), result::kCancel);
  EXPECT_EQ(helpShown_, std::vector<int>{2101});
}

TEST_F(DialogTest, AClickInTheFocusedFieldMovesTheCursor) {
  OpenFind();
  // The label starts at column 1 and takes 10 cells, then come a blank and the bracket, so the
  // text begins at column 13. The click also ends the highlight, or 'X' would replace the text.
  ClickAt(1, 13 + 2);  // between "ne" and "edle"
  device_.Key('X').Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(findText_, "neXedle");
}

TEST_F(DialogTest, BuildingMistakesStickUntilClosed) {
  struct Case {
    const char* what;
    std::function<void(Dialog&)> build;
    // False only for the missing control: the shortage shows when RunDialog is called, so before
    // that there is no error to repeat.
    bool stuck;  // later steps fail too
  };
  int16_t flag = 0;
  int16_t group = 0;
  std::string text;
  const Case cases[] = {
      {"one control too many",
       [&](Dialog& d) {
         d.AddCheckBox(1, 1, "A", &flag);
         d.AddCheckBox(2, 1, "B", &flag);
         d.AddCheckBox(3, 1, "C", &flag);
       },
       true},
      {"one control too few", [&](Dialog& d) { d.AddCheckBox(1, 1, "A", &flag); }, false},
      {"a button while the radio group is incomplete",
       [&](Dialog& d) {
         d.AddRadioButton(1, 1, "A", 1, &group, 2);
         d.AddButton(3, 10, "OK", result::kOk, true);
       },
       true},
      {"a radio group of size 0",
       [&](Dialog& d) {
         d.AddRadioButton(1, 1, "A", 1, &group, 0);
         d.AddButton(3, 10, "OK", result::kOk, true);
       },
       true},
      {"a second group inside the first",
       [&](Dialog& d) {
         // A variable together with a size opens a group; here the first group still lacks its
         // second member.
         d.AddRadioButton(1, 1, "A", 1, &group, 2);
         d.AddRadioButton(2, 1, "B", 2, &group, 2);
       },
       true},
      {"a radio button outside any group",
       [&](Dialog& d) {
         d.AddRadioButton(1, 1, "A", 1, nullptr, 0);
         d.AddButton(3, 10, "OK", result::kOk, true);
       },
       true},
      {"no room inside the brackets",
       [&](Dialog& d) {
         // The 8 cells are used up by the label's 5, a blank and the two brackets, which leaves
         // none for text.
         d.AddEditField(1, 1, "Name:", 8, 0, &text);
         d.AddButton(3, 10, "OK", result::kOk, true);
       },
       true},
      {"a field beyond the box",
       [&](Dialog& d) {
         d.AddEditField(1, 1, "", 40, 0, &text);
         d.AddButton(3, 10, "OK", result::kOk, true);
       },
       true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(dialog_.OpenDialog(5, 30, " Test ", 2, nullptr, 0), 0) << c.what;
    c.build(dialog_);
    if (c.stuck) {
      EXPECT_EQ(dialog_.AddButton(4, 10, "Late", 9, false), kDialogMisuse) << c.what;
    }
    EXPECT_EQ(dialog_.RunDialog(), kDialogMisuse) << c.what;
    // CloseDialog is needed after a failed run too: it clears the error and gives the focus back
    // to the editor.
    dialog_.CloseDialog();
    EXPECT_EQ(input_.FocusWindow(), editor_) << c.what;
  }
  // The next dialog starts clean.
  OpenFind();
  device_.Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
}

TEST_F(DialogTest, TheFirstFailureIsTheOneReturned) {
  ASSERT_EQ(dialog_.OpenDialog(0, 30, " Test ", 1, nullptr, 0), kit::kBadArgument);
  int16_t flag = 0;
  // Repeats the code of the failed OpenDialog, not kDialogMisuse, so a caller can build everything
  // and check only RunDialog's result.
  EXPECT_EQ(dialog_.AddCheckBox(1, 1, "A", &flag), kit::kBadArgument);
  EXPECT_EQ(dialog_.RunDialog(), kit::kBadArgument);
  dialog_.CloseDialog();
  EXPECT_EQ(input_.FocusWindow(), editor_);
}

TEST_F(DialogTest, ASecondDialogIsRefusedWhileOneIsOpen) {
  OpenFind();
  // This refusal does not stick to the open dialog, unlike a building mistake: Enter still ends it
  // with OK.
  EXPECT_EQ(dialog_.OpenDialog(5, 30, " Other ", 1, nullptr, 0), kDialogMisuse);
  device_.Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
}

TEST_F(DialogTest, ABoxTakesFocusCaptureAndTheStatusLineAndGivesThemBack) {
  ASSERT_GE(input_.AddMouseRegion(editor_, -1, -1, -1, -1), 0);
  OpenFind();
  EXPECT_EQ(input_.FocusWindow(), dialog_.BoxWindow());
  EXPECT_EQ(Row(24).substr(1, 10), "Esc=Cancel");
  device_.Key(kEsc);
  EXPECT_EQ(RunAndClose(), result::kCancel);
  EXPECT_EQ(input_.FocusWindow(), editor_);
  EXPECT_EQ(Row(24).substr(1, 11), "Editor hint");
  device_.Click(2, 2);
  EXPECT_EQ(NextEvent(editor_), ev::kMouseEnter);  // the capture is gone
}

TEST_F(DialogTest, AMessageBoxOverTheDialogGivesItBackItsKeys) {
  OpenFind([&](Dialog& d) {
    if (d.CurrentAction() == result::kCancel) return true;
    EXPECT_GE(boxes_->ShowMessage(" Find ", "Not allowed", 0), 0);
    if (d.EditText(0) == "needle") {
      d.FocusControl(0);
      return false;
    }
    return true;
  });
  // Four Enters: two for the dialog, each followed by one that closes the message box its
  // validation opened. End and 's' between them must land in the field, which FocusControl(0) made
  // current; the changed text is then accepted.
  device_.Key(kEnter).Key(kEnter)  // refused; the message box takes the second Enter
      .Key(kEnd).Key('s').Key(kEnter).Key(kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(findText_, "needles");
}

}  // namespace
}  // namespace jov::ui
