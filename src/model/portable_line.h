#pragma once
// A text line as both writers put it into a file: every non-ASCII
// character as its escape, the trailing comment at its column.

#include <string>
#include <string_view>

namespace jov {

// The line in portable form (in `scratch`, or the line itself when it needs
// no change).
std::string_view PortableLine(std::string_view line, size_t maxLength, int commentAlign, std::string& scratch);

}  // namespace jov
