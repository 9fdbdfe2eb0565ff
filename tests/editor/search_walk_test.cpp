/*
 * Checks the order in which repeated searches visit a small application's texts, and that they
 * stop after one round. WalkTexts gets the current position and a SearchRound with the starting
 * point; the test feeds the end of a hit back as the next position until no hit is returned.
 */
#include "editor/search_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor_fixture.h"

namespace jov::editor {
namespace {

struct Hit {
  std::string variable;
  int row;
  int start;
  bool operator==(const Hit&) const = default;
};

// gtest uses this to print a failed comparison, for example as B(0,5).
void PrintTo(const Hit& h, std::ostream* os) { *os << h.variable << "(" << h.row << "," << h.start << ")"; }

struct WalkCase {
  const char* name;
  const char* search;
  bool wholeApplication;
  const char* startVariable;
  int row;
  int column;
  std::vector<Hit> hits;  // every search continuing from the end of the one before
};

// Three variables in path order, the word in each at known places.
class WalkTextsTest : public ::testing::TestWithParam<WalkCase> {
 protected:
  WalkTextsTest() {
    Add("A", {"one WORD", "two"});
    Add("B", {"WORD WORD", "", "word"});
    Add("C", {"none"});
    Add("D", {"x", "last WORD"});
  }
  void Add(const std::string& path, const std::vector<std::string>& lines) {
    Variable* v = application_->NewVariable(path);
    for (const std::string& line : lines) EXPECT_EQ(v->text.AppendLine(line), kOk);
    // The count is kept in the variable and not in its text, so it is set here as well.
    v->lineCount = static_cast<int32_t>(lines.size());
  }

  SettingsTable settings_;
  std::unique_ptr<Application> application_ = NewApplication("C:\\GAME.APP", settings_);
};

TEST_P(WalkTextsTest, GoesOnceRoundTheScopeAndEndsAtItsStart) {
  const WalkCase& c = GetParam();
  const SearchPattern pattern = *PreparePattern(c.search);
  auto lines = [](Variable* v) { return PackedLines(v->text); };
  const SearchTexts texts = c.wholeApplication ? ApplicationTexts(*application_, lines) : OneText(lines);
  Variable* text = application_->FindVariable(c.startVariable);
  // The same round goes to every search of the loop while text, row and column move on; a new one
  // per search would lose the place where the walk has to end.
  SearchRound round{text, c.row, c.column, false};
  int row = c.row;
  int column = c.column;
  std::vector<Hit> hits;
  // The bound keeps a walk that does not end from hanging the test; the cases expect four hits at
  // most.
  while (hits.size() < 20) {
    const std::optional<SearchHit> hit = WalkTexts(text, row, column, pattern, true, round, texts);
    if (!hit) break;
    hits.push_back({hit->variable->path, hit->row, hit->match.start});
    text = hit->variable;
    row = hit->row;
    column = hit->match.end;
  }
  EXPECT_EQ(hits, c.hits);
}

// From B (0,1) the WORD at column 0 lies behind the start, so it comes last, after D and A. The
// one "last" in D is likewise reached by wrapping round, and the search after it ends the walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTextsTest,
    ::testing::Values(
        WalkCase{"application_from_the_middle_of_a_variable", "WORD", true, "B", 0, 1,
                 {{"B", 0, 5}, {"D", 1, 5}, {"A", 0, 4}, {"B", 0, 0}}},
        WalkCase{"application_from_a_top", "WORD", true, "A", 0, 0,
                 {{"A", 0, 4}, {"B", 0, 0}, {"B", 0, 5}, {"D", 1, 5}}},
        WalkCase{"current_window_wraps_to_its_own_top", "WORD", false, "B", 0, 1, {{"B", 0, 5}, {"B", 0, 0}}},
        WalkCase{"the_only_occurrence_is_found_again", "last", false, "D", 1, 1, {{"D", 1, 0}}},
        WalkCase{"no_occurrence_anywhere", "ZZZ", true, "C", 0, 0, {}},
        WalkCase{"case_is_matched", "word", true, "A", 0, 0, {{"B", 2, 0}}}),
    CaseName());

}  // namespace
}  // namespace jov::editor
