/*
 * Checks how RecolourLine gives the cells of a row their colour classes and how AutoIndentColumn
 * finds the indentation for a row. The colour tests fill a window, recolour row 0 and compare the
 * classes of its cells, mostly as a string made by ClassMap. The settings for comment highlighting
 * and automatic indentation are set before the call because they decide its result.
 */
#include "editor/colouring.h"

#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"

namespace jov::editor {
namespace {

// The classes of a row as one character per cell: "." text, "c" comment,
// "s" selected, "S" selected comment.
std::string ClassMap(const CellGrid& grid, int row, int width) {
  std::string map;
  for (int c = 0; c < width; ++c) {
    switch (grid.Class(row, c)) {
      case colour::kEditText:
        map += '.';
        break;
      case colour::kEditComment:
        map += 'c';
        break;
      case colour::kEditSelect:
        map += 's';
        break;
      case colour::kSelectedMarked:
        map += 'S';
        break;
      default:
        // A class outside the four is shown as a mark that no expected map contains, so it fails
        // the comparison.
        map += '?';
    }
  }
  return map;
}

using ColouringTest = EditorFixture;

struct ColourCase {
  const char* name;
  std::string line;
  std::string classes;  // one more cell than the line: the first empty one
};

class RecolourLineTest : public EditorFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RecolourLineTest, CommentsAreFoundAsTheCalculatorReadsThem) {
  settings_.SetValue(SettingId::CommentHighlight, 1);
  EditWindow& w = Open();
  Fill({GetParam().line});
  // The first flag asks for an immediate refresh, the second keeps the selection; neither is
  // wanted here.
  RecolourLine(state_, w, 0, false, false);
  EXPECT_EQ(ClassMap(w.grid, 0, static_cast<int>(GetParam().classes.size())), GetParam().classes);
}

// Both at signs belong to the comment, so "@a@ B" colours columns 0 to 2. An at sign inside quotes
// or written as the escape \064 opens none. Inside a comment a quote has no effect: in "@ \"q @ 1"
// the at sign at column 5 closes the comment, and the rest is plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecolourLineTest,
    ::testing::Values(ColourCase{"TrailingComment", "A @ note", "..cccccc."},
                      ColourCase{"ClosedComment", "@a@ B", "ccc..."},
                      ColourCase{"AtSignInAString", "\"x@y\" 1", "........"},
                      ColourCase{"AtSignAfterTheClosingQuote", "\"x\" @c", "....cc."},
                      ColourCase{"AtSignInAQuotedName", "'a@b' @", "......c."},
                      ColourCase{"QuotesInsideACommentArePlain", "@ \"q @ 1", "cccccc..."},
                      ColourCase{"AnEscapedAtSignIsNoComment", "\\064 X", "......."},
                      ColourCase{"EscapesInsideAComment", "1 @ \\<< \\>>", "..ccccccccc."}),
    CaseName());

TEST_F(ColouringTest, WithoutCommentHighlightEverythingIsText) {
  settings_.SetValue(SettingId::CommentHighlight, 0);
  EditWindow& w = Open();
  Fill({"A @ note"});
  // A comment class left from before must be set back to text, not merely left alone.
  w.grid.SetClass(0, 0, colour::kEditComment);
  RecolourLine(state_, w, 0, false, false);
  EXPECT_EQ(ClassMap(w.grid, 0, 9), ".........");
}

TEST_F(ColouringTest, SelectedCellsStaySelectedInTheirCommentShade) {
  settings_.SetValue(SettingId::CommentHighlight, 1);
  EditWindow& w = Open();
  Fill({"AB @C"});
  // Selects B, the blank and the at sign. The at sign is both selected and in the comment, so it
  // takes the combined class, while C after it is plain comment.
  for (int c = 1; c < 4; ++c) w.grid.SetClass(0, c, colour::kEditSelect);
  RecolourLine(state_, w, 0, false, true);
  EXPECT_EQ(ClassMap(w.grid, 0, 6), ".ssSc.");
  RecolourLine(state_, w, 0, false, false);
  // Without the keep flag the same call clears the selection and leaves the classes of text and
  // comment.
  EXPECT_EQ(ClassMap(w.grid, 0, 6), "...cc.");
}

TEST_F(ColouringTest, OnlyVariableWindowsAreColoured) {
  settings_.SetValue(SettingId::CommentHighlight, 1);
  EditWindow& w = Open(WindowKind::Immediate);
  Fill({"@ x"});
  RecolourLine(state_, w, 0, false, false);
  // The line would be a comment in a variable window, but here it keeps the class of Immediate
  // text.
  EXPECT_EQ(w.grid.Class(0, 0), colour::kImmedText);
}

TEST_F(ColouringTest, ARefreshShowsTheNewColoursAtOnce) {
  settings_.SetValue(SettingId::CommentHighlight, 1);
  kit_.SetSlot(colour::kEditText, 0x17);
  kit_.SetSlot(colour::kEditComment, 0x1E);
  EditWindow& w = Open();
  kit_.ShowWindow(w.grid.Window(), true);
  Fill({"A @"});
  RecolourLine(state_, w, 0, false, false);
  kit_.Flush();
  Fill({"@ A"});
  RecolourLine(state_, w, 0, true, false);
  EXPECT_EQ(device_.AttrAt(0, 2), 0x1E);
}

// The row asked for and the indentation expected, both counted from 0.
struct IndentCase {
  const char* name;
  bool autoIndent;
  int row;
  int column;
};

class AutoIndentTest : public EditorFixture, public ::testing::WithParamInterface<IndentCase> {};

// The search starts on the row itself and goes up over empty lines. Row 5 passes row 4 and takes 4
// from "    THEN" on row 3, while row 2 takes 2 from "  IF" on row 1. Row 0 is empty with nothing
// above it and gives 0, as does a negative row or the setting switched off.
TEST_P(AutoIndentTest, FollowsTheNearestLineAbove) {
  settings_.SetValue(SettingId::AutoIndent, GetParam().autoIndent ? 1 : 0);
  EditWindow& w = Open();
  Fill({"", "  IF", "", "    THEN", "", ""});
  EXPECT_EQ(AutoIndentColumn(state_, w, GetParam().row), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoIndentTest,
                         ::testing::Values(IndentCase{"OnTheLineItself", true, 3, 4},
                                           IndentCase{"AcrossEmptyLines", true, 5, 4},
                                           IndentCase{"FurtherUp", true, 2, 2},
                                           IndentCase{"NoLineAbove", true, 0, 0},
                                           IndentCase{"NegativeRow", true, -1, 0},
                                           IndentCase{"Off", false, 3, 0}),
                         CaseName());

}  // namespace
}  // namespace jov::editor
