#pragma once
// One line of JOV.INI as both the reader and the rewriter see it, so that
// the rewrite replaces exactly the lines the reader took a value from.

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace jov {

enum class IniLineKind : uint8_t {
  Blank,        // empty or white space only
  BadChars,     // a byte above 127 or a control character other than white space
  Comment,      // begins with ";"
  Header,       // begins with "["
  Key,          // key, separator, value
  NoSeparator,  // nothing after the key: not a key line
};

struct IniLine {
  IniLineKind kind = IniLineKind::Blank;
  std::string_view trimmed;  // the line without leading and trailing white space
  std::string name;          // Header: the name inside the brackets; Key: the key ("\=" read as "=")
  std::string_view value;    // Key: the rest, white space and "=" removed from both ends
};

IniLine ClassifyIniLine(std::string_view line);

// A value that begins with a double quote loses it, and a closing one too.
std::string_view UnquoteIniValue(std::string_view value);

// What a header names: the macro section, one of the five sections, or
// nothing known.
struct IniHeader {
  bool macros = false;
  std::optional<SectionId> section;
};
IniHeader MatchIniHeader(std::string_view name);

}  // namespace jov
