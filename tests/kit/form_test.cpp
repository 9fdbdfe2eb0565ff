/*
 * Runs a form in a 10 by 80 window with scripted keys and checks the texts, cursor, list selection
 * and callbacks that result. The fixture feeds keys from a queue through nextKey, and the enter,
 * leave and listMoved callbacks write into one log string, so a test can compare the order of
 * events. A test adds its fields, queues its keys and then calls Run, which returns once a key
 * ends or abandons the form. Text is read back from the window's cells, so nothing has to be shown
 * or flushed.
 */
#include "kit/form.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "platform/console/headless_device.h"
#include "platform/key_codes.h"

namespace jov::kit {
namespace {

using namespace jov::keys;

class FormTest : public ::testing::Test {
 protected:
  FormTest() : device_(clock_), kit_(device_, clock_), window_(kit_.OpenWindow(10, 80, 7)), form_(kit_, window_) {
    kit_.SetErrorSignal([this] { ++errors_; });
    FormCallbacks callbacks;
    callbacks.nextKey = [this] {
      // The script ends with Esc, so a test never waits forever.
      if (keys_.empty()) return kEsc;
      const uint16_t k = keys_.front();
      keys_.pop_front();
      return k;
    };
    callbacks.enter = [this](int f) { log_ += "+" + std::to_string(f); };
    callbacks.leave = [this](int f) { log_ += "-" + std::to_string(f); };
    callbacks.endCheck = [this] { return endAllowed_; };
    callbacks.listMoved = [this](int f) { log_ += "m" + std::to_string(f); };
    form_.SetCallbacks(callbacks);
  }
  void Type(std::string_view text) {
    // The cast keeps a character above 127 from becoming negative, and then a wrong 16-bit key
    // code, where char is signed.
    for (char c : text) keys_.push_back(static_cast<uint8_t>(c));
  }
  std::string Cells(int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) {
      CellContent cell;
      kit_.ReadCell(window_, row, c, cell);
      s.push_back(static_cast<char>(cell.ch));
    }
    return s;
  }

  // The constructor passes earlier members to later ones, and C++ builds members in the order of
  // declaration, so clock, device, kit, window and form must stay in this order.
  platform::TestClock clock_;
  console::HeadlessDevice device_;
  Kit kit_;
  Handle window_;
  Form form_;
  std::deque<uint16_t> keys_;
  std::string log_;
  bool endAllowed_ = true;
  int errors_ = 0;
};

TEST_F(FormTest, TypingEditsTheTextAndEnterEndsTheForm) {
  const int f = form_.AddTextField(1, 2, 10, 10, "");
  Type("helo");
  // The cursor stands after "helo": Left and l give "hello", Home and Del drop the h, H gives
  // "Hello", and End puts the ! last.
  keys_.insert(keys_.end(), {kLeft, 'l', kHome, kDel, 'H', kEnd, '!', kEnter});
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(form_.Text(f), "Hello!");
  EXPECT_EQ(Cells(1, 2, 10), "Hello!    ");
  EXPECT_EQ(log_, "+0-0");
}

TEST_F(FormTest, ReplaceModeOverwritesAndBackspaceDeletes) {
  const int f = form_.AddTextField(0, 0, 10, 10, "abcd");
  // Ins switches to replacing, so X and Y overwrite a and b; End and Backspace then remove the d.
  // The mode outlasts Run, as the last check shows.
  keys_.insert(keys_.end(), {kIns, 'X', 'Y', kEnd, kBackspace, kEnter});
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(form_.Text(f), "XYc");
  EXPECT_FALSE(form_.InsertMode());
}

TEST_F(FormTest, AFullFieldRefusesMoreWithTheErrorSignal) {
  const int f = form_.AddTextField(0, 0, 5, 5, "");
  Type("abcdefg");
  keys_.push_back(kEnter);
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(form_.Text(f), "abcde");
  EXPECT_EQ(errors_, 2);
}

TEST_F(FormTest, LongFieldScrollsInsideItsBox) {
  // 80 characters in a 58-cell box: typing stops at 80 and the cursor
  // stays inside the box.
  const int f = form_.AddTextField(0, 1, 58, 80, "");
  Type("abc");
  Type(std::string(82, 'x'));
  keys_.push_back(kEnter);
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(form_.Text(f).size(), 80u);
  EXPECT_EQ(errors_, 5);
  WindowGeometry g;
  kit_.Geometry(window_, g);
  EXPECT_EQ(g.cursorColumn, 58);
  EXPECT_EQ(Cells(0, 1, 58), std::string(58, 'x'));
  keys_.insert(keys_.end(), {kHome, kEnter});
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(Cells(0, 1, 4), "abcx");
  kit_.Geometry(window_, g);
  EXPECT_EQ(g.cursorColumn, 1);
}

TEST_F(FormTest, TabOrderWrapsAndCallsEntryAndExit) {
  ASSERT_GE(form_.AddTextField(0, 0, 5, 5, ""), 0);
  ASSERT_GE(form_.AddPlainField(2, 0), 0);
  ASSERT_GE(form_.AddTextField(4, 0, 5, 5, ""), 0);
  // Three Tabs go 0, 1, 2 and back to 0, Shift+Tab goes from 0 to 2, and Esc still calls leave for
  // field 2.
  keys_.insert(keys_.end(), {kTab, kTab, kTab, kShiftTab, kEsc});
  EXPECT_EQ(form_.Run(0), kFormAbandoned);
  EXPECT_EQ(log_, "+0-0+1-1+2-2+0-0+2-2");
}

TEST_F(FormTest, EndCheckCanKeepTheFormOpenWithTheFocusMoved) {
  ASSERT_GE(form_.AddTextField(0, 0, 5, 5, ""), 0);
  ASSERT_GE(form_.AddTextField(1, 0, 5, 5, ""), 0);
  endAllowed_ = false;
  FormCallbacks callbacks;
  int checks = 0;
  // Enter is sent until the end check has run; after that Esc comes only once field 1 has the
  // focus, so the abandoned result depends on the focus move made inside the check.
  callbacks.nextKey = [&]() -> uint16_t {
    if (checks == 0) return kEnter;
    return form_.Focused() == 1 ? kEsc : 'q';
  };
  callbacks.endCheck = [&] {
    ++checks;
    form_.RequestFocus(1);
    return false;
  };
  form_.SetCallbacks(callbacks);
  EXPECT_EQ(form_.Run(0), kFormAbandoned);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(form_.Focused(), 1);
}

TEST_F(FormTest, RedrawingFieldsWithoutTheFocusLeavesTheCursorOnTheFocusedOne) {
  // What a dialog does between keys: a list box fills its linked field and
  // redraws both while the user types in a third.
  const int typed = form_.AddTextField(0, 2, 10, 10, "");
  const int linked = form_.AddTextField(2, 2, 10, 10, "");
  const int list = form_.AddListField(4, 2, 3, 12);
  form_.SetItems(list, {"ONE", "TWO"});
  std::vector<std::pair<int, int>> cursors;
  const std::vector<uint16_t> script = {'a', 'b', kEnter};
  FormCallbacks callbacks;
  callbacks.nextKey = [&]() -> uint16_t {
    form_.SetText(linked, "item " + std::to_string(cursors.size()));
    form_.RedrawField(linked);
    form_.RedrawField(list);
    WindowGeometry g;
    kit_.Geometry(window_, g);
    cursors.emplace_back(g.cursorRow, g.cursorColumn);
    // The entry just added makes the size 1 on the first call, which picks script[0]. Enter as the
    // third entry must end the form, as there is no fourth.
    return script[cursors.size() - 1];
  };
  form_.SetCallbacks(callbacks);
  EXPECT_EQ(form_.Run(typed), kFormEnded);
  EXPECT_EQ(form_.Text(typed), "ab");
  EXPECT_EQ(Cells(2, 2, 6), "item 2");
  EXPECT_EQ(cursors, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 4}}));
}

TEST_F(FormTest, ListKeysMoveTheSelectionWithinTheItems) {
  const int f = form_.AddListField(0, 0, 3, 12);
  form_.SetItems(f, {"ONE", "TWO", "THREE", "FOUR", "FIVE"});
  form_.SetListActive(f, true);
  // From item 0 the selection goes 1, 2, 3, 2, 4, stays at 4, then 0 and 4: eight keys, seven
  // moves, seven m entries. Five items in three rows leave item 2 at the top.
  keys_.insert(keys_.end(), {kDown, kDown, kDown, kUp, kPgDn, kPgDn, kHome, kEnd, kEnter});
  EXPECT_EQ(form_.Run(f), kFormEnded);
  EXPECT_EQ(form_.Selected(f), 4);
  EXPECT_EQ(form_.TopItem(f), 2);
  EXPECT_EQ(Cells(2, 0, 6), " FIVE ");
  CellContent cell;
  kit_.ReadCell(window_, 2, 1, cell);
  EXPECT_EQ(cell.slot, 8);  // the selected item of an active list
  // Clamped at both ends: PgDn at the last item moves nothing.
  EXPECT_EQ(log_, "+0m0m0m0m0m0m0m0-0");
}

TEST_F(FormTest, RunRefusesAFormWithoutFields) {
  EXPECT_EQ(form_.Run(0), kBadArgument);
}

}  // namespace
}  // namespace jov::kit
