// The heap running out while a dialog is built, at any allocation that no
// allocation point of the program watches (a label's copy, a list item, the
// form's records, a callback held): the dialog is refused whole with the
// insufficient-memory status, nothing of it stays on the screen or in
// memory, and the next dialog opens as usual.

#include <gtest/gtest.h>

#include <iostream>

#include "reliability/heap_count.h"
#include "status/messages.h"
#include "ui/dialog_fixture.h"

namespace jov::ui {
namespace {

// Items and texts longer than a string holds without the heap.
constexpr char kItemBytes[] = "FIRST VARIABLE OF THE LIST\0SECOND VARIABLE OF THE LIST\0THIRD ONE, LONG AS WELL\0\x01";
constexpr std::string_view kItems(kItemBytes, sizeof kItemBytes - 1);

class DialogHeapFaults : public DialogFixture {
 protected:
  // Builds a dialog of every kind of control, with the nth heap allocation
  // from the start of the build failing (0: none); the build's status.
  int BuildWith(size_t nth) {
    return dialog_.Build([this, nth] {
      if (nth > 0) jov::testing::FailHeapAllocation(nth);
      const auto validation = [this, copy = kept_](Dialog&) { return copy == kept_; };
      if (dialog_.OpenDialog(16, 60, " A Dialog Of Every Kind ", 8, validation, 2101) != 0) return;
      const int field = dialog_.AddEditField(1, 1, "Name Of The Variable:", 58, 100, &name_);
      (void)dialog_.AddListBox(3, 1, 8, 40, "Variables Of The Application", kItems, CompareItems, field, Upper);
      dialog_.DrawGroupFrame(3, 42, 6, 17, "Where To Search");
      dialog_.AddCheckBox(11, 1, "Match Upper/Lowercase Letters", &matchCase_);
      dialog_.AddRadioButton(12, 1, "Search In The Current Window", 0, &scope_, 2);
      dialog_.AddRadioButton(13, 1, "Search In The Whole Application", 1, nullptr, 0);
      dialog_.AddButton(15, 10, "OK", result::kOk, true);
      dialog_.AddButton(15, 25, "Cancel", result::kCancel, false);
      dialog_.AddButton(15, 45, "Replace In Every Variable", result::kHelp, false);
    });
  }
  static int CompareItems(std::string_view a, std::string_view b) { return b.compare(a); }
  static std::string Upper(std::string_view item) { return "THE ITEM CHOSEN: " + std::string(item); }

  std::string name_ = "A NAME LONGER THAN A SHORT STRING";
  std::string kept_ = "A VALIDATION'S OWN COPY OF A TEXT";
};

TEST_F(DialogHeapFaults, AFailingAllocationRefusesTheDialogWholeAndTheNextOneOpens) {
  // The screen after a dialog has come and gone.
  ASSERT_EQ(BuildWith(0), 0);
  device_.Key(keys::kEsc);
  ASSERT_EQ(RunAndClose(), result::kCancel);
  const std::string screen = ScreenText();

  size_t refused = 0;
  size_t nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE("heap allocation " + std::to_string(nth));
    const int built = BuildWith(nth);
    if (!jov::testing::StopHeapFaults()) break;  // the build took fewer
    // A dialog that runs takes the Esc; one refused leaves it. An
    // allocation that only speeds things up (a sort's buffer) may fail
    // and the dialog be whole.
    device_.Key(keys::kEsc);
    const int ran = RunAndClose();
    if (built == kAllocationFailed) {
      ++refused;
      EXPECT_EQ(ran, kAllocationFailed);
      EXPECT_EQ(NextEvent(editor_), keys::kEsc) << "the refused dialog ran";
    } else {
      EXPECT_EQ(built, 0);
      EXPECT_EQ(ran, result::kCancel);
    }
    EXPECT_EQ(ScreenText(), screen);
    EXPECT_EQ(input_.FocusWindow(), editor_);
    EXPECT_EQ(name_, "A NAME LONGER THAN A SHORT STRING");
    ASSERT_LT(nth, 100000u) << "every allocation fails: the build never ends";
  }
  EXPECT_GT(refused, 0u);
  ASSERT_GT(nth, 10u) << "the build asks the heap for its texts, items and records";
  // The build that came through runs as any dialog does.
  device_.Key(keys::kTab).Key(keys::kDown).Key(keys::kEnter);
  EXPECT_EQ(RunAndClose(), result::kOk);
  EXPECT_EQ(name_, "THE ITEM CHOSEN: SECOND VARIABLE OF THE LIST");
  EXPECT_EQ(ScreenText(), screen);
  EXPECT_EQ(input_.FocusWindow(), editor_);
  std::cout << "building a dialog: " << nth - 1 << " heap allocations failed in turn, " << refused
            << " refused it\n";
}

}  // namespace
}  // namespace jov::ui
