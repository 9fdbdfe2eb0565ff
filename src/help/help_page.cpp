/*
 * Lays a decoded topic out in the window's grid and finds links by scanning the window's text rows
 * for the marks 2 and 1. The marks stay in the grid as characters, so the link walk needs no
 * separate list. Both searches visit the starting row twice: first on one side of the cursor and,
 * after the other rows, on the other side.
 */
#include "help/help_page.h"

#include <algorithm>

#include "help/help_format.h"

namespace jov::help {

namespace {

constexpr int kEndMarkColumn = 38;
constexpr std::string_view kEndMark = "\x11\x10";

// A mark takes the link colour even in bold text; the name between the marks keeps its text or
// bold colour.
uint8_t ClassOf(const HelpCell& cell) {
  if (cell.ch == kLinkOpen || cell.ch == kLinkClose) return editor::colour::kHelpLink;
  return cell.bold ? editor::colour::kHelpBold : editor::colour::kHelpText;
}

}  // namespace

void FillHelpGrid(editor::CellGrid& grid, const HelpTopic& topic) {
  const int columns = grid.Columns();
  const int rows = static_cast<int>(topic.lines.size());
  for (int row = 0; row < rows; ++row) {
    const HelpLine& line = topic.lines[static_cast<size_t>(row)];
    std::string text(kTopicIndent, ' ');
    for (const HelpCell& cell : line) text.push_back(static_cast<char>(cell.ch));
    // The cut to the grid's width comes before the colouring, so the loop below stays inside both
    // the row and `line`.
    text.resize(std::min<size_t>(text.size(), static_cast<size_t>(columns)));
    grid.WriteRest(row, 0, text);
    for (size_t i = kTopicIndent; i < text.size(); ++i) {
      grid.SetClass(row, static_cast<int>(i), ClassOf(line[i - kTopicIndent]));
    }
  }
  grid.WriteRest(rows, kEndMarkColumn, kEndMark);
}

std::optional<TextCell> NextLinkAfter(const std::vector<std::string>& rows, TextCell from) {
  const int n = static_cast<int>(rows.size());
  if (n == 0) return std::nullopt;
  if (from.row >= n) from = {n - 1, static_cast<int>(rows.back().size())};
  for (int step = 0; step <= n; ++step) {
    const int row = (from.row + step) % n;
    const std::string& line = rows[static_cast<size_t>(row)];
    const int length = static_cast<int>(line.size());
    // Marks at or before the cursor wait for the last step. With one row, a mark in column 5 and
    // the cursor in 6, step 1 finds the same link again and returns column 6.
    const int first = step == 0 ? from.column + 1 : 0;
    // Round again on the starting row: up to the cursor.
    const int end = step == n ? std::min(from.column + 1, length) : length;
    for (int c = first; c < end; ++c) {
      if (line[static_cast<size_t>(c)] == static_cast<char>(kLinkOpen)) return TextCell{row, c + 1};
    }
  }
  return std::nullopt;
}

std::optional<TextCell> PreviousLinkBefore(const std::vector<std::string>& rows, TextCell from) {
  const int n = static_cast<int>(rows.size());
  if (n == 0) return std::nullopt;
  if (from.row >= n) from = {n - 1, static_cast<int>(rows.back().size())};
  for (int step = 0; step <= n; ++step) {
    // Adding n keeps the row from going negative: row 0 at step 1 of 4 rows gives (-1 + 4) % 4 =
    // 3.
    const int row = ((from.row - step) % n + n) % n;
    const std::string& line = rows[static_cast<size_t>(row)];
    const int length = static_cast<int>(line.size());
    // From inside a link its own close mark lies at or after the cursor, so the link before it is
    // found first.
    const int last = step == 0 ? std::min(from.column, length) - 1 : length - 1;
    // Round again on the starting row: down to the cursor.
    const int stop = step == n ? from.column : 0;
    for (int c = last; c >= stop; --c) {
      if (line[static_cast<size_t>(c)] != static_cast<char>(kLinkClose)) continue;
      // A close mark with no open mark before it on its row is passed over.
      const size_t open = line.rfind(static_cast<char>(kLinkOpen), static_cast<size_t>(c));
      if (open != std::string::npos) return TextCell{row, static_cast<int>(open) + 1};
    }
  }
  return std::nullopt;
}

}  // namespace jov::help
