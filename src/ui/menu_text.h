#pragma once
// The texts of menu titles and items: "~" marks the next character as the
// hot letter ("~~" is a tilde, a trailing "~" stays as it is); without a
// mark the first character is the hot letter; "-" alone is a separator.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jov::ui {

constexpr size_t kMenuTextLimit = 79;

struct HotText {
  std::string text;   // without the marks, at most 79 characters of the source
  int hotIndex = -1;  // in `text`; -1 for a separator or an empty text
  char hotLetter = 0; // upper case
  bool duplicate = false;  // another entry of the same list has the letter
};

HotText ParseHotText(std::string_view source);
// Sets the duplicate flags of entries that share a hot letter.
void MarkDuplicates(std::span<HotText> entries);
// The entry (0-based) after `from` whose hot letter is `letter`, wrapping;
// -1 if none.
int NextWithLetter(std::span<const HotText> entries, int from, char letter);
// The name of a command, for messages: the item text without its marks,
// its shortcut key and a trailing "...".
std::string CommandName(std::string_view itemText);

}  // namespace jov::ui
