/*
 * Plays the Find and Change commands against small applications, from the keys typed into their
 * dialogs to the cursor, the selection and the stored text. A command reads its dialog and message
 * boxes from the console while it runs, so all keys and clicks for it are queued before the call,
 * in the order in which the boxes appear. Several tests put F1 before the key that closes a box:
 * the help handler then records the box's context number and the screen. A search goes round from
 * the cursor through the variables of the application and back, and most tests are about where
 * that round starts and ends.
 */
#include "editor/search_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/current_line.h"
#include "editor/search_dialogs.h"
#include "editor/selection.h"
#include "editor/text_buffer.h"
#include "translate/text_translate.h"
#include "window_fixture.h"

namespace jov::editor {
namespace {

// The Change dialog's box on the 25-row screen: 12 by 45, centred.
constexpr int kChangeBoxTop = 6;
// Centring gives (80 - 45) / 2 = 17, rounded down, as (25 - 12) / 2 gives the 6 above. The tests
// click buttons relative to this corner.
constexpr int kChangeBoxLeft = 17;

class SearchCommandsTest : public WindowFixture {
 protected:
  SearchCommandsTest() {
    EXPECT_EQ(windows_.SetUp(), kOk);
    // Each help request also records the screen, the box asking on it.
    ui_.boxes.SetHelp([this](int context) {
      // The context numbers pile up, but the screen is only that of the latest request. The
      // newline after each row lets a test find a text's row by counting newlines before it.
      helps_.push_back(context);
      screen_.clear();
      for (int r = 0; r < 25; ++r) screen_ += Row(r) + "\n";
    });
  }

  // Adds the variable to the application without showing it. The line count is kept beside the
  // text and is set here to match.
  Variable* Add(const std::string& path, const std::vector<std::string>& lines) {
    Variable* v = windows_.CurrentApplication().NewVariable(path);
    for (const std::string& line : lines) EXPECT_EQ(v->text.AppendLine(line), kOk);
    v->lineCount = static_cast<int32_t>(lines.size());
    return v;
  }
  // Shows the variable in the active window with the cursor at (row, column).
  void Show(Variable* v, int row = 0, int column = 0) {
    // The order matters: the variable has to be in the window before the cursor can be kept within
    // its text, and the line is entered last, at the final row. A failed load leaves only this
    // helper, not the test.
    EditWindow& w = windows_.Active().edit;
    ASSERT_EQ(LoadVariable(windows_.State(), w, v), kOk);
    SetCursorClamped(w, row, column);
    EnterLine(windows_.State(), w, row);
  }
  // Replaces an edit field's text.
  void Field(std::string_view text) {
    // Only queues the keys; they reach the field when the next command opens its dialog. The 110
    // deletions from the start empty a field of up to that many characters.
    device_.Key(keys::kHome);
    for (int i = 0; i < 110; ++i) device_.Key(keys::kDel);
    device_.Keys(text);
  }
  // Needs a window that shows a variable; the immediate window has none.
  std::string Shown() { return windows_.Active().edit.variable->path; }
  // Gives only the first row of a selection, enough for matches within one line.
  std::string Selected() { return SelectionFirstRowText(windows_.State()); }
  ViewState Cursor() { return GetView(windows_.Active().edit); }
  std::vector<std::string> TextOf(const Variable* v) {
    // Edits stay in the windows until stored, so without this the variable could still have its
    // old lines.
    windows_.StoreAllWindows();
    std::vector<std::string> lines;
    for (std::string_view line : v->text) lines.emplace_back(line);
    return lines;
  }

  // Declared before the commands, which are built on it; tests also set it directly to skip the
  // dialog.
  SearchState search_;
  std::vector<int> helps_;
  std::string screen_;
  SearchCommands commands_{windows_, ui_, search_, nullptr};
};

TEST_F(SearchCommandsTest, FindNextGoesThroughTheVariablesAndTellsWhenTheRoundIsOver) {
  Variable* a = Add("A", {"GOTO 10"});
  Variable* b = Add("B", {"x goto", "GOTO y"});
  Add("C", {"none"});
  Show(b, 0, 3);
  Field("goto");
  device_.Key(keys::kEnter);
  ASSERT_EQ(FindCommand(commands_), 0);
  EXPECT_EQ(search_.searchText, "goto");
  EXPECT_EQ(Shown(), "B");
  // The search starts at column 3, inside the "goto" of row 0, so that one is passed over and
  // "GOTO" in row 1 is the first. The cursor stands after the match, at column 4, and the next
  // search goes on from there.
  EXPECT_EQ(Cursor().cursorRow, 1);
  EXPECT_EQ(Cursor().cursorColumn, 4);
  EXPECT_EQ(Selected(), "GOTO");

  EXPECT_TRUE(HandleSearchKey(commands_, kFindNextKey));
  // Nothing follows in "B", and "C" has no match, so the round wraps to "A" and then comes to the
  // top of "B", to the occurrence that the first search had passed over.
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(Selected(), "GOTO");
  EXPECT_TRUE(HandleSearchKey(commands_, kFindNextKey));
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(Cursor().cursorRow, 0);
  EXPECT_EQ(Cursor().cursorColumn, 6);
  // Every search goes round again from where it starts.
  EXPECT_TRUE(HandleSearchKey(commands_, kFindNextKey));
  EXPECT_EQ(Cursor().cursorRow, 1);
  EXPECT_TRUE(helps_.empty());
  // Round the whole application back to the start, and nothing found.
  Field("none of it");
  // Enter starts the search, F1 asks for help on the box that reports its failure, and the last
  // Enter closes that box.
  device_.Key(keys::kEnter).Key(keys::kF1).Key(keys::kEnter);
  EXPECT_TRUE(HandleSearchKey(commands_, kFindKey));
  EXPECT_EQ(helps_, std::vector<int>{2104});
  EXPECT_FALSE(windows_.State().selection.Active());
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(TextOf(a), (std::vector<std::string>{"GOTO 10"}));
}

TEST_F(SearchCommandsTest, TheFoundOccurrenceShowsInTheSelectionColours) {
  settings_.SetValue(SettingId::CommentHighlight, 1);
  Show(Add("A", {"1 @ a note @ 2"}));
  search_.searchText = "note @ 2";
  EXPECT_EQ(FindNextCommand(commands_), 0);
  const CellGrid& grid = windows_.Active().edit.grid;
  // The match runs from column 6 to 13 and leaves the comment after column 11. Both parts look
  // alike on screen but have different classes, so that clearing the selection can give the
  // comment its own colour back.
  EXPECT_EQ(grid.Class(0, 6), colour::kSelectedMarked);  // in the comment
  EXPECT_EQ(grid.Class(0, 13), colour::kEditSelect);
  EXPECT_EQ(grid.Class(0, 5), colour::kEditComment);
  EXPECT_EQ(kit_.SlotAttr(colour::kSelectedMarked), kit_.SlotAttr(colour::kEditSelect));
  SelectionClear(windows_.State());
  EXPECT_EQ(grid.Class(0, 6), colour::kEditComment);
  EXPECT_EQ(grid.Class(0, 13), colour::kEditText);
}

TEST_F(SearchCommandsTest, FindSelectedSearchesTheApplicationIgnoringCaseAndKeepsThat) {
  Add("A", {"Loop"});
  Variable* b = Add("B", {"LOOP here"});
  Show(b);
  // With nothing selected there is nothing to search for: the key counts as handled, but a tone
  // sounds.
  EXPECT_TRUE(HandleSearchKey(commands_, kFindSelectedKey));
  EXPECT_EQ(ErrorTones(), 1);

  // Either setting, if kept, would make the search miss "Loop" in "A": one demands capitals, the
  // other stays in this window. The command resets both, and they stay reset.
  search_.matchCase = 1;
  search_.scope = kSearchCurrentWindow;
  SelectionAnchor(windows_.State(), windows_.Active().edit, 0, 0);
  SelectionExtend(windows_.State(), windows_.Active().edit, 0, 4);
  EXPECT_TRUE(HandleSearchKey(commands_, kFindSelectedKey));
  EXPECT_EQ(search_.searchText, "LOOP");
  EXPECT_EQ(search_.matchCase, 0);
  EXPECT_EQ(search_.scope, kSearchApplication);
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(Selected(), "Loop");
}

// The new text contains the search text, so a search that looked into its own replacements would
// never end. The round starts at the second "a" of the first line, goes through "B" and ends with
// the first "a", which makes three changes.
TEST_F(SearchCommandsTest, ChangeAllWithTheSearchTextInTheReplacementChangesEachOccurrenceOnce) {
  Variable* a = Add("A", {"a a", "b"});
  Variable* b = Add("B", {"xa"});
  Show(a, 0, 2);
  Field("a");
  device_.Key(keys::kTab);
  Field("<a>");
  device_.Click(kChangeBoxTop + 10, kChangeBoxLeft + 34);  // Change All
  device_.Key(keys::kF1).Key(keys::kEnter);
  ASSERT_EQ(ChangeCommand(commands_), 0);
  EXPECT_EQ(helps_, std::vector<int>{2100});
  EXPECT_NE(screen_.find("3 occurrence(s) changed"), std::string::npos) << screen_;
  EXPECT_EQ(TextOf(a), (std::vector<std::string>{"<a> <a>", "b"}));
  EXPECT_EQ(TextOf(b), (std::vector<std::string>{"x<a>"}));
  // The replacement is kept as a packed block, its line ended by a zero byte and the block by a 1.
  // The length is given because the zero would cut the literal short.
  EXPECT_EQ(search_.replacement.Bytes(), std::string_view("<a>\0\x01", 5));
}

TEST_F(SearchCommandsTest, ChangeAllEndsWhenReplacementsBreakTheLineOverRows) {
  const std::string bs(70, 'b');
  // With both replacements the line has 70 + 1 + 15 + 1 + 15 = 102 characters, too many for one
  // row. It is broken above the row where the round began, so the starting line moves down while
  // the search is under way, and the round must still end there.
  Variable* a = Add("A", {bs + " a a", "a"});
  Show(a, 1, 0);
  search_.searchText = "a";
  ASSERT_EQ(search_.replacement.Assign(std::string_view("[[[[[[[a]]]]]]]\0\x01", 17)), kOk);
  device_.Key(keys::kTab);
  device_.Click(kChangeBoxTop + 10, kChangeBoxLeft + 34);
  device_.Key(keys::kF1).Key(keys::kEnter);
  ASSERT_EQ(ChangeCommand(commands_), 0);
  EXPECT_NE(screen_.find("3 occurrence(s) changed"), std::string::npos) << screen_;
  std::string joined;
  // Takes off the backslash of a broken row and marks a true line end with "|", so the check does
  // not depend on where the rows were broken.
  for (const std::string& line : TextOf(a)) joined += line.back() == '\\' ? line.substr(0, line.size() - 1) : line + "|";
  EXPECT_EQ(joined, bs + " [[[[[[[a]]]]]]] [[[[[[[a]]]]]]]|[[[[[[[a]]]]]]]|");
}

TEST_F(SearchCommandsTest, ChangeAllBegunInAnEmptyVariableEndsWhenThatVariableIsGone) {
  Variable* a = Add("A", {"a"});
  Variable* b = Add("B", {"a"});
  // The round begins in a variable that disappears once the search leaves it, as the count of 2 at
  // the end shows. It can never be reached again and must not be what ends the round; otherwise
  // "aa" would go on growing.
  ASSERT_EQ(windows_.Active().edit.lineCount, 0);  // the new empty variable
  Field("a");
  device_.Key(keys::kTab);
  Field("aa");
  device_.Click(kChangeBoxTop + 10, kChangeBoxLeft + 34);
  device_.Key(keys::kF1).Key(keys::kEnter);
  ASSERT_EQ(ChangeCommand(commands_), 0);
  EXPECT_EQ(TextOf(a), (std::vector<std::string>{"aa"}));
  EXPECT_EQ(TextOf(b), (std::vector<std::string>{"aa"}));
  EXPECT_EQ(windows_.CurrentApplication().VariableCount(), 2u);
}

TEST_F(SearchCommandsTest, AWindowWithoutAVariableIsSearchedInItsOwnRowsOnly) {
  Add("A", {"PI"});
  windows_.ToggleImmediateWindow();
  EditWindow& immediate = windows_.Active().edit;
  ASSERT_EQ(immediate.kind, WindowKind::Immediate);
  // Writing to the grid directly leaves the line count alone, so it is set by hand.
  immediate.grid.WriteRest(0, 0, "1 PI *");
  immediate.lineCount = 1;
  search_.searchText = "PI";
  EXPECT_EQ(FindOccurrence(windows_, search_, true, false, true, true), 1);
  EXPECT_EQ(&windows_.Active().edit, &immediate);
  EXPECT_EQ(Cursor().cursorColumn, 4);
  // The only match lies behind the cursor now, so the search wraps within the window and finds the
  // same one again, without turning to the "PI" of variable "A".
  EXPECT_EQ(FindOccurrence(windows_, search_, false, false, true, true), 1);
  EXPECT_EQ(&windows_.Active().edit, &immediate);
  EXPECT_EQ(Cursor().cursorColumn, 4);
}

TEST_F(SearchCommandsTest, FindAndVerifyAsksForEachOccurrence) {
  struct Scene {
    const char* path;
    const char* answers;  // from the cursor on, then round to the top
    std::vector<std::string> text;
  };
  // The occurrence at the cursor itself comes last. For "yyny" the second and third "a" are
  // changed, the one in row 1 is refused, and the round ends with the first "a". For "nyc" the
  // second is refused, the third changed, and "c" stops at row 1 but keeps the change already
  // made.
  const Scene scenes[] = {
      {"V1", "yyny", {"Z Z Z", "a"}},
      {"V2", "nyc", {"a a Z", "a"}},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.answers);
    Variable* v = Add(s.path, {"a a a", "a"});
    Show(v);
    Field("a");
    device_.Key(keys::kTab);
    Field("Z");
    device_.Key(keys::kEnter);  // Find and Verify
    for (const char* c = s.answers; *c != 0; ++c) device_.Key(static_cast<uint8_t>(*c));
    device_.Key(keys::kEnter);
    ASSERT_EQ(ChangeCommand(commands_), 0);
    EXPECT_EQ(TextOf(v), s.text);
    Show(nullptr);
  }
}

TEST_F(SearchCommandsTest, TheQuestionKeepsClearOfTheOccurrence) {
  std::vector<std::string> lines(20, "x");
  lines.front() = "top a";
  lines.back() = "low b";
  Show(Add("A", lines));
  const struct {
    const char* search;
    bool boxBelow;
  } cases[] = {{"a", true}, {"b", false}};
  // Row 12 is the middle of the screen: for the match in the top row the box must be in the lower
  // half, for the one in the last line in the upper half. F1 records the screen while the question
  // is up, and Esc then ends the asking.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    Field(c.search);
    device_.Key(keys::kEnter).Key(keys::kF1).Key(keys::kEsc).Key(keys::kEnter);
    ASSERT_EQ(ChangeCommand(commands_), 0);
    const size_t question = screen_.find("Change this occurrence?");
    // The position is used to step through the string next, so the test must stop here when the
    // question was not found.
    ASSERT_NE(question, std::string::npos) << screen_;
    const int row = static_cast<int>(std::count(screen_.begin(), screen_.begin() + static_cast<long>(question), '\n'));
    EXPECT_EQ(row > 12, c.boxBelow) << screen_;
  }
}

TEST_F(SearchCommandsTest, TheDialogsKeepTheTextInItsStoredFormAndCancelKeepsNothing) {
  std::string stored = "\\->";
  // Works out the stored form instead of spelling it, so the expected text and the cursor column
  // below follow from its actual length.
  TranslateText(stored, true, CharOptions{});
  Show(Add("A", {"1 " + stored + " X"}));
  Field("\\->");
  device_.Key(keys::kEsc);
  EXPECT_EQ(FindCommand(commands_), 0);
  // After Esc the typed text must not reach the search state.
  EXPECT_EQ(search_.searchText, "");

  Field("\\->");
  device_.Key(keys::kEnter);
  EXPECT_EQ(FindCommand(commands_), 0);
  EXPECT_EQ(search_.searchText, stored);
  EXPECT_EQ(Cursor().cursorColumn, 2 + static_cast<int>(stored.size()));
}

TEST_F(SearchCommandsTest, TheRejectedTextIsSelectedFromTheTopOfTheWindow) {
  Add("A", {"1 BAD"});
  Variable* b = Add("B", {"BAD x", "y bad BAD"});
  Show(b, 1, 9);
  // The search starts at the top of the window although the cursor is at the end of row 1, and it
  // does not go to "A".
  EXPECT_EQ(ShowRejectedText(windows_, search_, "BAD"), 1);
  EXPECT_EQ(Cursor().cursorRow, 0);
  EXPECT_EQ(Cursor().cursorColumn, 3);
  EXPECT_EQ(search_.searchText, "BAD");
  EXPECT_EQ(FindOccurrence(windows_, search_, false, false, true, false), 1);
  EXPECT_EQ(Cursor().cursorRow, 1);
  // Column 9 is the end of the second word: "bad" at column 2 was passed over, so capitals count
  // in the search that follows a rejected text.
  EXPECT_EQ(Cursor().cursorColumn, 9);
  EXPECT_EQ(ShowRejectedText(windows_, search_, ""), 0);
}

}  // namespace
}  // namespace jov::editor
