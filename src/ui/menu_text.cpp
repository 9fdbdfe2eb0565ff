/*
 * Turns marked menu texts into plain text with a hot letter, which the duplicate marking and the
 * letter search then compare, and cuts an item text down to a command name.
 */
#include "ui/menu_text.h"

#include <cctype>

namespace jov::ui {

namespace {
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}  // namespace

HotText ParseHotText(std::string_view source) {
  HotText out;
  if (source.size() > kMenuTextLimit) source = source.substr(0, kMenuTextLimit);
  if (source == "-") return out;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '~' && i + 1 < source.size()) {
      ++i;
      if (source[i] != '~' && out.hotIndex < 0) out.hotIndex = static_cast<int>(out.text.size());
    }
    out.text += source[i];
  }
  if (out.hotIndex < 0 && !out.text.empty()) out.hotIndex = 0;
  if (out.hotIndex >= 0) out.hotLetter = Upper(out.text[static_cast<size_t>(out.hotIndex)]);
  return out;
}

void MarkDuplicates(std::span<HotText> entries) {
  for (HotText& e : entries) {
    e.duplicate = false;
    if (e.hotIndex < 0) continue;
    for (const HotText& other : entries) {
      if (&other != &e && other.hotIndex >= 0 && other.hotLetter == e.hotLetter) e.duplicate = true;
    }
  }
}

int NextWithLetter(std::span<const HotText> entries, int from, char letter) {
  const int n = static_cast<int>(entries.size());
  for (int step = 1; step <= n; ++step) {
    // The double modulo keeps a negative `from` in range: with -1 and three entries, step 1 gives
    // 0. The last step comes back to `from` itself, so a sole match is still found.
    const int i = ((from + step) % n + n) % n;
    const HotText& e = entries[static_cast<size_t>(i)];
    if (e.hotIndex >= 0 && e.hotLetter == letter) return i;
  }
  return -1;
}

std::string CommandName(std::string_view itemText) {
  std::string name = ParseHotText(itemText).text;
  // The shortcut goes first, as it hides the dots: "~Find...  F3" parses to "Find...  F3", is cut
  // at 7 to "Find..." and ends as "Find".
  const size_t gap = name.find("  ");
  if (gap != std::string::npos) name.resize(gap);
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "...") == 0) name.resize(name.size() - 3);
  return name;
}

}  // namespace jov::ui
