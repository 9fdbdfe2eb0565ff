/*
 * Splits a search text at its marks once, then tries the pieces at one column after another of a
 * line. MatchLine places the first piece and RestFits the others, with no second attempt at the
 * same column. Both rely on PreparePattern having left at least one piece, which may be empty.
 */
#include "editor/search_pattern.h"

namespace jov::editor {

namespace {

constexpr std::string_view kWhiteMark = "\\w";

// Only a to z are folded; other characters must be equal in either mode.
char Folded(char c, bool matchCase) {
  return !matchCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool PieceAt(std::string_view line, size_t at, std::string_view piece, bool matchCase) {
  if (at + piece.size() > line.size()) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (Folded(line[at + i], matchCase) != Folded(piece[i], matchCase)) return false;
  }
  return true;
}

size_t BlanksAt(std::string_view line, size_t at) {
  size_t n = 0;
  while (at + n < line.size() && line[at + n] == ' ') ++n;
  return n;
}

// The end of the occurrence whose first piece stands at `at`, or none.
std::optional<size_t> RestFits(std::string_view line, size_t at, const SearchPattern& p, bool matchCase) {
  size_t pos = at + p.pieces.front().size();
  const size_t last = p.pieces.size() - 1;
  for (size_t i = 1; i <= last; ++i) {
    // The whole run of blanks is taken, so a piece that itself begins with a blank cannot match
    // after a mark.
    const size_t blanks = BlanksAt(line, pos);
    // A mark that begins or ends the text may stand for the line's edge.
    const bool edge = !p.whiteOnly && ((i == 1 && p.pieces.front().empty() && pos == 0) ||
                                       (i == last && p.pieces.back().empty() && pos == line.size()));
    // For "\wab", the line "ab" matches at column 0 without a blank, but "xab" does not match at
    // column 1.
    if (blanks == 0 && !edge) return std::nullopt;
    pos += blanks;
    if (!PieceAt(line, pos, p.pieces[i], matchCase)) return std::nullopt;
    pos += p.pieces[i].size();
  }
  return pos;
}

}  // namespace

std::optional<SearchPattern> PreparePattern(std::string_view searchText) {
  if (searchText.empty()) return std::nullopt;
  SearchPattern p;
  for (;;) {
    const size_t mark = searchText.find(kWhiteMark);
    // "a\wb" gives "a" and "b"; "\w" alone gives two empty pieces, which sets whiteOnly.
    p.pieces.emplace_back(searchText.substr(0, mark));
    if (mark == std::string_view::npos) break;
    searchText.remove_prefix(mark + kWhiteMark.size());
  }
  p.whiteOnly = p.pieces.size() == 2 && p.pieces[0].empty() && p.pieces[1].empty();
  return p;
}

std::optional<LineMatch> MatchLine(std::string_view line, int fromColumn, const SearchPattern& pattern,
                                   bool matchCase) {
  if (fromColumn < 0) fromColumn = 0;
  // The line's length itself is included, so that an empty line is still tried once.
  for (size_t at = static_cast<size_t>(fromColumn); at <= line.size(); ++at) {
    if (!PieceAt(line, at, pattern.pieces.front(), matchCase)) continue;
    if (const std::optional<size_t> end = RestFits(line, at, pattern, matchCase)) {
      return LineMatch{static_cast<int>(at), static_cast<int>(*end)};
    }
  }
  return std::nullopt;
}

}  // namespace jov::editor
