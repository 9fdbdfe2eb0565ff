/*
 * Finds the text to look up in help by scanning left from the cursor and then right to the end of
 * the word or link. HelpTopicAtCursor tries the link first in a Help window and falls back to the
 * plain word when there is none.
 */
#include "editor/word_at_cursor.h"

#include <algorithm>

#include "translate/comments.h"

namespace jov::editor {

namespace {

// The link marks 1 and 2 are included, so a word taken from a Help row does not contain them.
constexpr std::string_view kSeparators = " ()\"[]{}'\xAE\xAF#:;_@.,\x01\x02";
// Word delimiters only inside a quoted name.
constexpr std::string_view kOperators = "+-*/^<\xF3>\xF2=\r!\x0C\xFB|";

constexpr char kLinkOpen = 2;
constexpr char kLinkClose = 1;

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }
bool IsOperator(char c) { return kOperators.find(c) != std::string_view::npos; }

bool InsideQuotedName(std::string_view line, int position) {
  // Whether a quote opens or closes depends on everything before it, so the scan starts at the
  // beginning of the line and includes `position` itself.
  CommentScanner scanner;
  for (int i = 0; i <= position; ++i) scanner.ScanCommentChar(line[static_cast<size_t>(i)]);
  return scanner.state() == CommentScanner::kQuotedName;
}

}  // namespace

std::optional<WordSpan> WordAtCursor(std::string_view line, int column) {
  // Cells past the end of the line are blanks.
  int at = std::min(column, static_cast<int>(line.size()) - 1);
  while (at >= 0 && IsSeparator(line[static_cast<size_t>(at)])) --at;
  // Also reached for an empty line, where `at` starts at -1.
  if (at < 0) return std::nullopt;
  const bool quoted = InsideQuotedName(line, at);
  if (quoted && IsOperator(line[static_cast<size_t>(at)])) return WordSpan{at, 1};
  // Outside a quoted name, operators belong to the word: a+b is one word there, but inside quotes
  // the cursor on b finds only b.
  auto delimits = [&](char c) { return IsSeparator(c) || (quoted && IsOperator(c)); };
  int start = at;
  while (start > 0 && !delimits(line[static_cast<size_t>(start - 1)])) --start;
  int end = at + 1;
  while (end < static_cast<int>(line.size()) && !delimits(line[static_cast<size_t>(end)])) ++end;
  return WordSpan{start, end - start};
}

std::optional<std::string> LinkAtCursor(std::string_view line, int column) {
  bool wordSeen = false;
  for (int i = std::min(column, static_cast<int>(line.size()) - 1); i >= 0; --i) {
    const char c = line[static_cast<size_t>(i)];
    if (c == kLinkOpen) {
      // The text runs to the next mark or the end of the line. The unsigned comparison matters
      // because characters above 127 may be negative as char and would end the link early.
      const size_t from = static_cast<size_t>(i) + 1;
      size_t to = from;
      while (to < line.size() && static_cast<unsigned char>(line[to]) > 2) ++to;
      return std::string(line.substr(from, to - from));
    }
    // A closing mark counts as a separator until a word has been passed. In a row with the link
    // Topic followed by " more", the blank after the link still finds Topic, while the m of more
    // finds no link.
    if (c == kLinkClose && wordSeen) return std::nullopt;
    if (!IsSeparator(c)) wordSeen = true;
  }
  return std::nullopt;
}

std::optional<std::string> HelpTopicAtCursor(std::string_view line, int column, bool helpWindow) {
  if (helpWindow) {
    if (std::optional<std::string> link = LinkAtCursor(line, column)) return link;
  }
  const std::optional<WordSpan> word = WordAtCursor(line, column);
  if (!word) return std::nullopt;
  return std::string(line.substr(static_cast<size_t>(word->start), static_cast<size_t>(word->length)));
}

}  // namespace jov::editor
