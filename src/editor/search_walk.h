#pragma once
// The walk of a search through the stored texts: from a position in one
// text to the ends of the texts after it, round to the text it started in
// and up to the place it started from. The round's start is kept between
// the searches of one Change, so that every occurrence is met once.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/search_pattern.h"
#include "model/application.h"

namespace jov::editor {

struct SearchRound {
  const Variable* variable = nullptr;  // none: the window's own rows
  int row = 0;
  int column = 0;
  // The search has left the start's text (or gone back to its top).
  bool wrapped = false;
};

struct SearchHit {
  Variable* variable = nullptr;
  int row = 0;
  LineMatch match;
};

// The texts a search can walk through.
struct SearchTexts {
  // The lines of a variable's text; with none, the rows of the window
  // searched.
  std::function<std::vector<std::string_view>(Variable*)> lines;
  // The text searched after one.
  std::function<Variable*(Variable*)> next;
  // How many different texts the walk can meet (its bound).
  size_t count = 1;
};

// The lines of a stored text.
std::vector<std::string_view> PackedLines(const PackedText& text);
// The texts of the whole application, in path order and round again.
SearchTexts ApplicationTexts(const Application& application,
                             std::function<std::vector<std::string_view>(Variable*)> lines);
// One text only, round to its top.
SearchTexts OneText(std::function<std::vector<std::string_view>(Variable*)> lines);

// Searches from (row, column) of `text` on. A match in the round's start
// text once the round has wrapped counts only before the start; there the
// round ends with nothing found.
std::optional<SearchHit> WalkTexts(Variable* text, int row, int column, const SearchPattern& pattern,
                                   bool matchCase, SearchRound& round, const SearchTexts& texts);

}  // namespace jov::editor
