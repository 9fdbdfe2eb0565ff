/*
 * Checks, builds, takes apart and orders variable paths. NormalizePath translates the text, has
 * IsValidPath judge the syntax, then rebuilds it with canonical spacing. The functions that take a
 * path apart rely on that spacing: they cut at fixed offsets and single blanks and do not check
 * the syntax again.
 */
#include "model/variable_path.h"

#include <cstdio>

#include "translate/text_translate.h"

namespace jov {

namespace {

bool IsWhite(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Only ASCII counts here, so ComparePaths neither folds the case of bytes above 127 nor ranks them
// with the letters.
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(unsigned char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

bool IsList(std::string_view path) { return !path.empty() && path.front() == '{'; }

// The names of a canonical list path, between "{ " and " }".
std::string_view ListBody(std::string_view path) {
  // Two characters go at each end: "{ A B }" has 7 and leaves the 3 of "A B". For a shorter path
  // the subtraction would wrap around.
  if (path.size() < 4) return {};
  return path.substr(2, path.size() - 4);
}

}  // namespace

bool IsValidPath(std::string_view text) {
  bool nameSeen = false;
  bool blankAfterName = false;
  bool open = false;
  bool close = false;
  bool anyVisible = false;
  for (unsigned char c : text) {
    if (IsWhite(c)) {
      if (nameSeen) blankAfterName = true;
      continue;
    }
    anyVisible = true;
    if (c == '{') {
      // A second brace, or one after a name, is refused, so lists cannot nest.
      if (open || nameSeen) return false;
      open = true;
    } else if (c == '}') {
      if (close || !open || !nameSeen) return false;
      close = true;
    } else {
      if (close) return false;
      if (blankAfterName && !open) return false;  // two names need braces
      nameSeen = true;
    }
  }
  if (!anyVisible) return false;
  return !open || (nameSeen && close);
}

std::optional<std::string> NormalizePath(std::string_view text, bool digraphs,
                                         const CharOptions& options) {
  std::string translated;
  TranslateText(text, translated, digraphs, options);
  // The length is tested before blanks are squeezed, so surplus blanks count towards the limit
  // too.
  if (translated.size() > kMaxPathLength || !IsValidPath(translated)) return std::nullopt;

  std::string out;
  out.reserve(translated.size() + 4);
  bool pendingSpace = false;
  size_t names = 0;
  bool inName = false;
  // Canonical spacing can lengthen the text, as "{A B}" grows from 5 to 7 characters, so each
  // append is checked again.
  auto room = [&out](size_t more) { return out.size() + more <= kMaxPathLength; };
  for (unsigned char c : translated) {
    if (IsWhite(c)) {
      // Leading white space sets nothing, and a blank left pending at the end is never written.
      pendingSpace = !out.empty();
      inName = false;
      continue;
    }
    if (c == '{') {
      if (!room(2)) return std::nullopt;
      out += "{ ";
      pendingSpace = false;
    } else if (c == '}') {
      // IsValidPath has made sure that a brace and a name came before, so out is not empty here.
      size_t need = out.back() == ' ' ? 1 : 2;
      if (!room(need)) return std::nullopt;
      if (out.back() != ' ') out += ' ';
      out += '}';
      pendingSpace = false;
    } else {
      if (pendingSpace && out.back() != ' ') {
        if (!room(1)) return std::nullopt;
        out += ' ';
      }
      pendingSpace = false;
      if (!inName) ++names;
      inName = true;
      if (!room(1)) return std::nullopt;
      out += static_cast<char>(c);
      continue;
    }
    inName = false;
  }
  // A list of one name loses its braces: "{ A }" becomes "A".
  if (IsList(out) && names == 1) out = std::string(ListBody(out));
  return out;
}

// Cuts the list at its last blank; without one there is a single name and no directory above it.
std::optional<std::string> ParentPath(std::string_view path) {
  if (!IsList(path)) return std::nullopt;
  std::string_view body = ListBody(path);
  size_t space = body.rfind(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string parent = "{ ";
  parent.append(body.substr(0, space));
  parent += " }";
  return parent;
}

std::optional<std::string> PathElement(std::string_view path, size_t index) {
  if (!IsList(path)) return std::nullopt;
  std::string_view body = ListBody(path);
  size_t start = 0;
  for (size_t i = 0;; ++i) {
    size_t space = body.find(' ', start);
    std::string_view name = body.substr(start, space == std::string_view::npos ? body.npos : space - start);
    if (i == index) {
      // An empty body, as of "{}", gives an empty name at index 0, which counts as past the end.
      if (name.empty()) return std::nullopt;
      return std::string(name);
    }
    if (space == std::string_view::npos) return std::nullopt;
    start = space + 1;
  }
}

std::string VariableName(std::string_view path) {
  if (!IsList(path)) return std::string(path);
  std::string_view body = ListBody(path);
  size_t space = body.rfind(' ');
  return std::string(space == std::string_view::npos ? body : body.substr(space + 1));
}

std::optional<std::string> FormatPathAsString(std::string_view path) {
  size_t count = DecodeToCalc(path).size();
  // A 64-bit count of up to 20 digits, the three characters " { " and the closing NUL just fit.
  char number[24];
  std::string out = "C$ ";
  if (IsList(path)) {
    std::snprintf(number, sizeof number, "%zu ", count);
    out += number;
    out.append(path);
  } else {
    // The 4 stands for the "{ " and " }" added here: a plain name of 6 calculator characters is
    // announced as 10.
    std::snprintf(number, sizeof number, "%zu { ", count + 4);
    out += number;
    out.append(path);
    out += " }";
  }
  if (out.size() > kMaxPathLength) return std::nullopt;
  return out;
}

namespace {

// Other characters sort first, then letters and digits, then the brace.
int CharClass(unsigned char c) {
  if (c == '{') return 2;
  return IsAsciiAlnum(c) ? 1 : 0;
}

}  // namespace

// The first deciding difference settles the order. A result of 0 does not mean equal bytes, since
// "abc" and "ABC" also give it.
int ComparePaths(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (IsAsciiLetter(x) && IsAsciiLetter(y) && Upper(x) == Upper(y)) continue;
    int cx = CharClass(x);
    int cy = CharClass(y);
    if (cx != cy) return cx < cy ? -1 : 1;
    // Digits precede letters in ASCII, so "A1" sorts before "AB".
    if (cx == 1) return Upper(x) < Upper(y) ? -1 : 1;
    return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace jov
