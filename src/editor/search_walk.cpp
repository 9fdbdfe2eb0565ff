/*
 * Walks from one text to the next through the two functions of a SearchTexts, which
 * ApplicationTexts and OneText set up for different ranges. WalkTexts scans a text's lines from
 * the given position, then asks `next` for the following text and starts at its top. The caller's
 * SearchRound carries the wrapped flag from one call to the next, which is how a later search
 * knows where to end.
 */
#include "editor/search_walk.h"

#include <algorithm>

namespace jov::editor {

std::vector<std::string_view> PackedLines(const PackedText& text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : text) lines.push_back(line);
  return lines;
}

SearchTexts ApplicationTexts(const Application& application,
                             std::function<std::vector<std::string_view>(Variable*)> lines) {
  SearchTexts texts;
  texts.lines = std::move(lines);
  // Holds the application by reference, so the application must outlive the SearchTexts.
  texts.next = [&application](Variable* v) {
    if (v == nullptr) return v;  // a window's own rows stay the only text
    return v->Next() != nullptr ? v->Next() : application.First();
  };
  // With 3 variables this is 4, which lets WalkTexts make up to 10 visits.
  texts.count = application.VariableCount() + 1;
  return texts;
}

SearchTexts OneText(std::function<std::vector<std::string_view>(Variable*)> lines) {
  SearchTexts texts;
  texts.lines = std::move(lines);
  texts.next = [](Variable* v) { return v; };
  return texts;
}

std::optional<SearchHit> WalkTexts(Variable* text, int row, int column, const SearchPattern& pattern,
                                   bool matchCase, SearchRound& round, const SearchTexts& texts) {
  // Every text is met at most twice before the round is over; the bound
  // also ends a round whose start text has gone.
  for (size_t visits = 0; visits <= 2 * texts.count + 1; ++visits) {
    const bool inStart = text == round.variable;
    const std::vector<std::string_view> lines = texts.lines(text);
    for (int r = std::max(row, 0); r < static_cast<int>(lines.size()); ++r, column = 0) {
      const std::optional<LineMatch> m = MatchLine(lines[static_cast<size_t>(r)], column, pattern, matchCase);
      if (!m) continue;
      // For a round begun at row 5, column 3, a match at (5, 2) is still a hit, while one at (5,
      // 3) ends the round.
      if (inStart && round.wrapped && (r > round.row || (r == round.row && m->start >= round.column))) {
        return std::nullopt;
      }
      return SearchHit{text, r, *m};
    }
    if (inStart && round.wrapped) return std::nullopt;
    round.wrapped = true;
    text = texts.next(text);
    row = 0;
    column = 0;
  }
  return std::nullopt;
}

}  // namespace jov::editor
