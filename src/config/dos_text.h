#pragma once
// The lines of a DOS text held in memory, as the text file reader gives
// them: CR LF or LF ends a line, Ctrl+Z ends the text, the last line may
// lack its line end.

#include <functional>
#include <string_view>

namespace jov {

void ForEachDosTextLine(std::string_view text, const std::function<void(std::string_view line)>& take);

}  // namespace jov
