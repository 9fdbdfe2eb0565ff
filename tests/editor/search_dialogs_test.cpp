/*
 * Runs the Find and Change dialogs against a scripted device and checks what they leave in the
 * shared SearchState. The tests queue their keys and clicks before opening a dialog, because the
 * call itself runs the dialog through to its result. F1 calls the help handler from Context(),
 * which copies the dialog's rows off the screen, so that a test can check the drawing afterwards
 * with Shows().
 */
#include "editor/search_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

// The Change dialog's box on the 25-row screen: 12 by 45, centred.
constexpr int kBoxTop = 6;
constexpr int kBoxLeft = 17;

class SearchDialogsTest : public WindowFixture {
 protected:
  SearchDialogsTest() {
    search_.searchText = "OLD";
    // The length 5 is given because the packed bytes hold a NUL: a plain C string would end after
    // NEW.
    EXPECT_EQ(search_.replacement.Assign(std::string_view("NEW\0\x01", 5)), kOk);
  }
  // Each help request records the dialog as the screen shows it.
  SearchDialogContext Context() {
    return {ui_, CharOptions{}, [this](int context) {
              helps_.push_back(context);
              for (int r = kBoxTop; r < kBoxTop + 12; ++r) shown_.push_back(Row(r).substr(kBoxLeft, 45));
            }};
  }
  bool Shows(std::string_view text) const {
    for (const std::string& row : shown_) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  SearchState search_;
  std::vector<int> helps_;
  std::vector<std::string> shown_;
};

TEST_F(SearchDialogsTest, ChangeShowsTheTextsKeptAndCancelChangesNothing) {
  // F1 comes first so that the snapshot shows the kept texts; XYZ and the checked box come after
  // it and must be lost with Esc.
  device_.Key(keys::kF1).Key(keys::kTab).Keys("XYZ").Key(keys::kTab).Key(' ').Key(keys::kEsc);
  EXPECT_EQ(RunChangeDialog(Context(), search_), ui::result::kCancel);
  EXPECT_EQ(helps_, std::vector<int>{2102});
  EXPECT_TRUE(Shows("Find What:")) << shown_.front();
  EXPECT_TRUE(Shows("OLD"));
  EXPECT_TRUE(Shows("NEW"));
  EXPECT_TRUE(Shows("Find and Verify"));
  EXPECT_EQ(search_.searchText, "OLD");
  EXPECT_EQ(search_.replacement.Bytes(), std::string_view("NEW\0\x01", 5));
  EXPECT_EQ(search_.matchCase, 0);
}

TEST_F(SearchDialogsTest, ChangeAllKeepsTheOptionsChosen) {
  // Tab to the check box and check it, then choose the scope's first button.
  device_.Key(keys::kTab).Key(keys::kTab).Key(' ').Key(keys::kTab).Key(' ');
  device_.Click(kBoxTop + 10, kBoxLeft + 34);
  EXPECT_EQ(RunChangeDialog(Context(), search_), kChangeAll);
  EXPECT_EQ(search_.searchText, "OLD");
  EXPECT_EQ(search_.matchCase, 1);
  EXPECT_EQ(search_.scope, kSearchCurrentWindow);
}

TEST_F(SearchDialogsTest, FindCutsTheTextAtItsLimit) {
  // End puts the typing after OLD, so 3 + 97 of the 123 characters fit the limit of 100.
  device_.Key(keys::kF1).Key(keys::kEnd).Keys(std::string(120, 'x')).Key(keys::kEnter);
  EXPECT_EQ(RunFindDialog(Context(), search_), ui::result::kOk);
  EXPECT_EQ(helps_, std::vector<int>{2101});
  EXPECT_EQ(search_.searchText, "OLD" + std::string(97, 'x'));
}

}  // namespace
}  // namespace jov::editor
