#include "translate/comments.h"

#include <algorithm>

#include "translate/plain_run.h"

namespace jov {

int CommentScanner::ScanCommentChar(char c) {
  if (c == '\0') {
    state_ = kNormal;
    return 0;
  }
  switch (state_) {
    case kComment:
      if (c == '@') state_ = kNormal;
      return 1;
    case kString:
      if (c == '"') state_ = kNormal;
      return 0;
    case kQuotedName:
      if (c == '\'') state_ = kNormal;
      return 0;
    case kNormal:
      break;
  }
  if (c == '"') {
    state_ = kString;
  } else if (c == '\'') {
    state_ = kQuotedName;
  } else if (c == '@') {
    state_ = kComment;
    return 1;
  }
  return 0;
}

namespace {

// The position of the trailing comment's "@", or -1 when there is none.
// The scanner's rules, a piece at a time: a comment, a string and a quoted
// name each end at the character that opened it (or at a NUL, which resets
// the scanner), so the search jumps from opening to closing character.
int FindTrailingComment(std::string_view line) {
  // Most lines hold no "@" at all.
  if (line.find('@') == std::string_view::npos) return -1;
  const size_t n = line.size();
  size_t i = 0;
  for (;;) {
    i += RunWithout(line.substr(i), '@', '"', '\'');
    if (i == n) return -1;
    const char opening = line[i];
    const size_t close = i + 1 + RunWithout(line.substr(i + 1), opening, '\0', opening);
    if (close == n) return opening == '@' ? static_cast<int>(i) : -1;
    i = close + 1;
  }
}

// The number of blanks directly before `pos`, not looking below `lowest`.
int BlanksBefore(const std::string& line, int pos, int lowest) {
  int count = 0;
  while (pos - count - 1 >= lowest && line[static_cast<size_t>(pos - count - 1)] == ' ') ++count;
  return count;
}

// Inserts up to `want` blanks at `pos`, as far as `maxLength` allows;
// returns the number inserted.
int InsertBlanks(std::string& line, int pos, int want, int maxLength) {
  int room = maxLength - static_cast<int>(line.size());
  int count = std::min(want, room);
  if (count <= 0) return 0;
  line.insert(static_cast<size_t>(pos), static_cast<size_t>(count), ' ');
  return count;
}

}  // namespace

int TrailingCommentPos(std::string_view line) {
  int pos = FindTrailingComment(line);
  if (pos < 0) return 0;
  return pos == 0 ? -1 : pos;
}

void AlignComment(std::string& line, int maxLength, int commentAlign) {
  if (commentAlign < 1) return;
  int pos = FindTrailingComment(line);
  if (pos <= 0) return;
  int shift = (commentAlign - 1) - pos;
  if (shift > 0) {
    pos += InsertBlanks(line, pos, shift, maxLength);
  } else if (shift < 0) {
    int removable = std::max(0, BlanksBefore(line, pos, 0) - 2);
    int count = std::min(removable, -shift);
    line.erase(static_cast<size_t>(pos - count), static_cast<size_t>(count));
    pos -= count;
  }
  // Two blanks between code and comment, room permitting. The line's start
  // counts as a blank: there is no code to keep apart.
  if (line[static_cast<size_t>(pos - 1)] != ' ') {
    InsertBlanks(line, pos, 2, maxLength);
  } else if (pos >= 2 && line[static_cast<size_t>(pos - 2)] != ' ') {
    InsertBlanks(line, pos, 1, maxLength);
  }
}

bool IsCommentAligned(std::string_view line, int commentAlign) {
  if (commentAlign < 1) return true;
  int pos = FindTrailingComment(line);
  if (pos <= 0) return true;
  // AlignComment leaves such a comment in its place and inserts nothing.
  auto at = static_cast<size_t>(pos);
  return pos == commentAlign - 1 && line[at - 1] == ' ' && (pos < 2 || line[at - 2] == ' ');
}

int CollapseCommentPadding(std::string& line, int column, bool keepTwo, int commentAlign) {
  if (commentAlign < 1) return 0;
  column = std::max(column, 1);
  int pos = FindTrailingComment(line);
  if (pos <= 0) return 0;
  bool beforeColumn = pos < column;
  if (!(pos > column || (keepTwo && beforeColumn))) return 0;
  int count = BlanksBefore(line, pos, beforeColumn ? 1 : column);
  if (keepTwo) count = std::max(0, count - 2);
  line.erase(static_cast<size_t>(pos - count), static_cast<size_t>(count));
  return beforeColumn ? count : 0;
}

}  // namespace jov
