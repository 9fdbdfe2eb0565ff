#pragma once
// A command line as an argument vector, without a shell: words are
// separated by blanks (spaces and tabs); a double quote begins and ends a
// part of a word that holds blanks ("C:\My Tools\ed.exe", a""b is ab, and ""
// an empty word). No other character is special: `;`, `$()`, `|`, `*` and
// backslashes are ordinary characters of a word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jov::platform {

// The words of the text, or nothing when a double quote is not closed.
std::optional<std::vector<std::string>> SplitArgumentWords(std::string_view text);

}  // namespace jov::platform
