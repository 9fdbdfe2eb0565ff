#pragma once
// Blank test, trimming and fixed-width padding of one line of text.
//
// Codes 0 to 127 are classified as ASCII; codes 128 to 255 are calculator
// or PC characters: never white space, always visible.

#include <string>
#include <string_view>

namespace jov {

// True when the text is empty or holds only white space.
bool IsBlank(std::string_view text);

// Removes white space, control characters and the members of `set` from
// both ends of `text`.
void TrimSet(std::string& text, std::string_view set);

// The first `width` characters of `text`, filled up to `width` with `fill`.
std::string PadCopy(std::string_view text, char fill, size_t width);

}  // namespace jov
