/*
 * Hands each line to the callback as a view into the caller's buffer, with nothing copied.
 */
#include "config/dos_text.h"

namespace jov {

void ForEachDosTextLine(std::string_view text, const std::function<void(std::string_view line)>& take) {
  text = text.substr(0, text.find('\x1A'));
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Only a CR before LF goes; a last line without LF keeps its CR.
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    take(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

}  // namespace jov
