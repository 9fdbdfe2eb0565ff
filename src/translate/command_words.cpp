/*
 * Keeps the command names and upper-cases those that occur in a line in lower case. AddLine cleans
 * one line of a conversion file and packs its first word into one of 27 strings, chosen by the
 * first letter. Contains picks the list by the same rule and walks its entries.
 * ConvertCommandWords runs a comment scanner along the line, cuts out words and looks each
 * candidate up, so the form stored by AddLine and the form looked up must stay the same.
 */
#include "translate/command_words.h"

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

// The largest length that one length byte can hold.
constexpr size_t kMaxStoredCommand = 255;

bool IsWhite(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsLowerAscii(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpperAscii(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// "dup" belongs to list 4, and a word that starts with something other than a to z to list 0.
// Capitals also give 0, so lower-case the word first.
int ListOf(unsigned char first) { return IsLowerAscii(first) ? first - 'a' + 1 : 0; }

// The numbers above 127 are PC characters, which is why callers pass unsigned char: a negative
// char would miss these cases.
bool IsDelimiter(unsigned char c) {
  switch (c) {
    case ' ': case '(': case ')': case '"': case '[': case ']': case '{': case '}': case '\'':
    case 174: case 175: case '#': case ':': case ';': case '_': case '@': case '.': case ',':
    case 1: case 2:
      return true;
    default:
      return false;
  }
}

bool IsOperator(unsigned char c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '^': case '<': case '>': case '=': case '!': case '|':
    case 243: case 242: case 13: case 12: case 251:
      return true;
    default:
      return false;
  }
}

// Ends a word: a delimiter, and inside a quoted name an operator too.
bool EndsWord(unsigned char c, bool quoted) { return IsDelimiter(c) || (quoted && IsOperator(c)); }

}  // namespace

CommandWords::LineResult CommandWords::AddLine(std::string_view line, const CharOptions& options) {
  // The cut comes before the trimming, so leading blanks count towards the limit.
  line = line.substr(0, kCommandFileLineLength);
  while (!line.empty() && IsWhite(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  while (!line.empty() && IsWhite(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  if (line.empty() || line.front() == ';') return LineResult::Ignored;
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if (c > 127 || (c < 32 && !IsWhite(c)) || c == 127) return LineResult::InvalidChar;
  }
  std::string text(line);
  // Escapes are normalised before the first word is cut off, so the length tests below apply to
  // the translated text.
  TranslateText(text, false, options);
  size_t end = 0;
  while (end < text.size() && !IsWhite(static_cast<unsigned char>(text[end]))) ++end;
  text.resize(end);
  if (text.size() < 2) return LineResult::TooShort;
  for (char& ch : text) {
    if (IsUpperAscii(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch - 'A' + 'a');
  }
  const int list = ListOf(static_cast<unsigned char>(text[0]));
  const std::string_view stored = list == 0 ? std::string_view(text) : std::string_view(text).substr(1);
  // Escapes may make a command longer than its length byte holds ("\\"
  // becomes "\092"); such a word is longer than any line, so it could
  // never be converted: it is not stored.
  if (stored.size() > kMaxStoredCommand) return LineResult::Ignored;
  std::string& entries = lists_[static_cast<size_t>(list)];
  // "DUP" is stored in list 4 as the byte 2 and "up". Without its letter a word keeps at least one
  // character there, since shorter ones were refused above.
  entries.push_back(static_cast<char>(stored.size()));
  entries.append(stored);
  return LineResult::Added;
}

bool CommandWords::Contains(std::string_view word) const {
  if (word.empty()) return false;
  const int list = ListOf(static_cast<unsigned char>(word[0]));
  if (list != 0) word.remove_prefix(1);
  const std::string& entries = lists_[static_cast<size_t>(list)];
  for (size_t at = 0; at < entries.size();) {
    // The cast keeps lengths above 127 positive; otherwise the step to the next entry would go
    // wrong.
    const size_t length = static_cast<unsigned char>(entries[at]);
    if (length == word.size() && std::string_view(entries).substr(at + 1, length) == word) return true;
    at += length + 1;
  }
  return false;
}

bool CommandWords::Empty() const {
  for (const std::string& entries : lists_) {
    if (!entries.empty()) return false;
  }
  return true;
}

void CommandWords::ConvertCommandWords(std::string& line) const {
  if (Empty()) return;
  CommentScanner scanner;
  const size_t n = line.size();
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // The scanner carries its state from character to character, so it must see each one exactly
    // once and in order, including those that are skipped.
    const bool comment = scanner.ScanCommentChar(static_cast<char>(c)) != 0;
    const bool quoted = scanner.state() == CommentScanner::kQuotedName;
    const bool normal = !comment && scanner.state() == CommentScanner::kNormal;
    // Operators end a word only inside a quoted name. There a+dup gives the pieces a and dup,
    // while in normal text it is one word and is looked up whole.
    if (!(normal || quoted) || EndsWord(c, quoted)) continue;

    // The walk back takes in characters the loop passed over that touch this word without an
    // ending character between them.
    size_t start = i;
    while (start > 0 && !EndsWord(static_cast<unsigned char>(line[start - 1]), quoted)) --start;
    size_t end = i + 1;
    while (end < n && !EndsWord(static_cast<unsigned char>(line[end]), quoted)) {
      scanner.ScanCommentChar(line[end]);
      ++end;
    }
    // The inner loop has already fed the rest of the word to the scanner, so the outer loop goes
    // on at `end`.
    i = end - 1;
    const std::string_view word = std::string_view(line).substr(start, end - start);
    if (word.size() < 2) continue;
    bool hasCapital = false;
    for (char ch : word) hasCapital = hasCapital || IsUpperAscii(static_cast<unsigned char>(ch));
    // One capital is enough to leave the word as typed: "Dup" is not changed even when "dup" is
    // known.
    if (hasCapital || !Contains(word)) continue;
    // Letters are replaced one for one, so the length `n` and the scanner's position stay valid.
    for (size_t k = start; k < end; ++k) {
      if (IsLowerAscii(static_cast<unsigned char>(line[k]))) line[k] = static_cast<char>(line[k] - 'a' + 'A');
    }
  }
}

}  // namespace jov
