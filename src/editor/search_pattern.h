#pragma once
// What a search text looks for in a line: its pieces between the "\w"
// marks, each "\w" standing for white space (one or more blanks; at the
// start of the text also the start of the line, at its end also the end
// of the line).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jov::editor {

struct SearchPattern {
  std::vector<std::string> pieces;  // n + 1 pieces for n "\w" marks
  bool whiteOnly = false;           // only "\w": blanks, never an empty match
};

// None for an empty search text.
std::optional<SearchPattern> PreparePattern(std::string_view searchText);

// An occurrence in a line: columns start to end, end exclusive.
struct LineMatch {
  int start = 0;
  int end = 0;
};

// The first occurrence that starts at `fromColumn` or later; letters
// compared exactly with `matchCase`, otherwise ignoring their case.
std::optional<LineMatch> MatchLine(std::string_view line, int fromColumn, const SearchPattern& pattern,
                                   bool matchCase);

}  // namespace jov::editor
