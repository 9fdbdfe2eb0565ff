/*
 * Sorts one raw line into a kind and cuts it into name and value, then helps interpret the pieces:
 * quotes come off a value, and a header name is matched to a section. The trimmed text and the
 * value are views into the caller's line, which must outlive the result; only the name is a copy.
 */
#include "config/ini_line.h"

#include "config/ascii.h"
#include "status/messages.h"

namespace jov {
namespace {

bool HasBadChars(std::string_view line) {
  for (char ch : line) {
    auto c = static_cast<unsigned char>(ch);
    // The cast matters: where char is signed, bytes from 128 up would compare as negative. 127 is
    // refused too.
    if (c > 126 || (c < 32 && !IsIniSpace(ch))) return true;
  }
  return false;
}

constexpr bool IsValueEdge(char c) { return IsIniSpace(c) || c == '='; }

}  // namespace

IniLine ClassifyIniLine(std::string_view line) {
  IniLine out;
  if (HasBadChars(line)) {
    out.kind = IniLineKind::BadChars;
    return out;
  }
  std::string_view t = TrimIniSpace(line);
  out.trimmed = t;
  if (t.empty()) {
    out.kind = IniLineKind::Blank;
  } else if (t.front() == ';') {
    out.kind = IniLineKind::Comment;
  } else if (t.front() == '[') {
    std::string_view name = t.substr(1);
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    out.kind = IniLineKind::Header;
    out.name = std::string(TrimIniSpace(name));
  } else {
    size_t i = 0;
    for (; i < t.size() && t[i] != '=' && !IsIniSpace(t[i]); ++i) {
      // "A\=B = 1" gives the name "A=B" and the value "1"; a backslash before anything else stays.
      if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == '=') {
        out.name += '=';
        ++i;
      } else {
        out.name += t[i];
      }
    }
    // The line is already trimmed, so reaching its end means no separator; "Key=" still counts as
    // a key, with an empty value.
    if (i == t.size()) {
      out.kind = IniLineKind::NoSeparator;
      return out;
    }
    std::string_view value = t.substr(i);
    while (!value.empty() && IsValueEdge(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsValueEdge(value.back())) value.remove_suffix(1);
    out.kind = IniLineKind::Key;
    out.value = value;
  }
  return out;
}

// A lone quote gives an empty value.
std::string_view UnquoteIniValue(std::string_view value) {
  if (value.empty() || value.front() != '"') return value;
  value.remove_prefix(1);
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return value;
}

IniHeader MatchIniHeader(std::string_view name) {
  IniHeader header;
  if (EqualsIgnoreCase(name, MessageTableText(msg::kMacrosSection))) {
    header.macros = true;
    return header;
  }
  for (int i = 0; i < kSectionCount; ++i) {
    auto id = static_cast<SectionId>(i);
    if (EqualsIgnoreCase(name, SectionName(id))) header.section = id;
  }
  return header;
}

}  // namespace jov
