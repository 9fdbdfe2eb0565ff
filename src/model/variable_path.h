#pragma once
// Calculator variable paths: a plain name (MYPROG) or a list of names from
// the outermost directory to the variable, in braces ({ HOME GAMES PRG }).
// A name is any run of characters other than white space and braces;
// characters above 127 are name characters. The canonical form has single
// spaces, no blanks around it, at least two names in a list, and at most
// 80 characters.

#include <optional>
#include <string>
#include <string_view>

#include "translate/calc_chars.h"

namespace jov {

constexpr size_t kMaxPathLength = 80;

// The syntax check, without any translation.
bool IsValidPath(std::string_view text);

// Escapes (and with `digraphs` the typed digraphs, when ConvertSpecialChars
// is on in `options`) become their characters, then the canonical form is
// built; nullopt when the syntax is wrong or it passes 80 characters.
std::optional<std::string> NormalizePath(std::string_view text, bool digraphs,
                                         const CharOptions& options);

// The containing directory of a list path, always a list:
// { HOME GAMES } for { HOME GAMES PRG }; nullopt for a plain name and for
// a list whose parent would be empty.
std::optional<std::string> ParentPath(std::string_view path);

// The name at a 0-based index of a list path; nullopt past the end.
std::optional<std::string> PathElement(std::string_view path, size_t index);

// The last name of a list path, or the plain name itself.
std::string VariableName(std::string_view path);

// The calculator's counted-string form of a path for transfer commands:
// "C$ n { HOME PRG }", the count being the calculator characters of the
// braced path; nullopt when the result passes 80 characters.
std::optional<std::string> FormatPathAsString(std::string_view path);

// The list order: -1, 0 or 1. Letters differing only in case do not
// decide; then "{" sorts after letters and digits, which sort after every
// other character; a prefix sorts first.
int ComparePaths(std::string_view a, std::string_view b);

}  // namespace jov
