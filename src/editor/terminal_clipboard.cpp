/*
 * Gathers the text's lines as string views and hands them to the kit, whose code it returns.
 */
#include "editor/terminal_clipboard.h"

#include <string_view>
#include <vector>

namespace jov::editor {

int HandToTerminalClipboard(kit::Kit& kit, const PackedText& text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : text) lines.push_back(line);
  return kit.CopyToTerminalClipboard(lines);
}

}  // namespace jov::editor
