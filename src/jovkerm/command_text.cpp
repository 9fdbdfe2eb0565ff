/*
 * Cuts command lines into words, labels and text by plain scans that keep nothing between calls.
 * Only spaces and tabs count as blanks, so a carriage return is ordinary text here.
 */
#include "jovkerm/command_text.h"

#include <cctype>

namespace jov::jovkerm {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsCommentLine(std::string_view line) {
  line = TrimBlanks(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

std::optional<std::string> LabelOf(std::string_view line) {
  line = TrimBlanks(line);
  // The line is already trimmed, so a second character guarantees a name that is not empty; a lone
  // colon is no label.
  if (line.size() < 2 || line.front() != ':') return std::nullopt;
  return std::string(TrimBlanks(line.substr(1)));
}

std::string StripTrailingComment(std::string_view text) {
  // Starts at 1 because the ';' needs a blank before it: a ';' in the very first place stays,
  // unlike in RemoteHostLine.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ';' && IsBlank(text[i - 1])) {
      text = text.substr(0, i);
      break;
    }
  }
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string RemoteHostLine(std::string_view text, bool& continues) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == ';') {
      out.push_back(';');
      ++i;
    } else if (c == ';' && (i == 0 || IsBlank(text[i - 1]))) {
      break;
    } else {
      out.push_back(c);
    }
  }
  continues = !out.empty() && out.back() == '-';
  if (continues) out.pop_back();
  return out;
}

std::string EchoText(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    if (text[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
      continue;
    }
    size_t digits = 0;
    unsigned value = 0;
    // At most three digits are taken, so "\0651" gives "A" followed by "1".
    while (digits < 3 && i + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1 + digits]))) {
      value = value * 10 + static_cast<unsigned>(text[i + 1 + digits] - '0');
      ++digits;
    }
    // Only the backslash is copied here; the next rounds copy the digits, so "\300" comes out
    // unchanged.
    if (digits == 0 || value > 255) {
      out.push_back('\\');
      continue;
    }
    out.push_back(static_cast<char>(value));
    i += digits;
  }
  return out;
}

Split SplitWord(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t j = i;
  while (j < text.size() && !IsBlank(text[j])) ++j;
  // "  set  x " gives the word "set" and the rest "x ", its last blank kept.
  Split s{std::string(text.substr(i, j - i)), {}};
  while (j < text.size() && IsBlank(text[j])) ++j;
  s.rest = std::string(text.substr(j));
  return s;
}

}  // namespace jov::jovkerm
