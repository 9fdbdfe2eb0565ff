#include "editor/line_break.h"

#include <algorithm>

#include "translate/calc_chars.h"

namespace jov::editor {

namespace {
constexpr int kBreakSlack = 5;  // cells at the end of a row where an escape may end the piece
}  // namespace

int BreakLength(std::string_view text, int room) {
  const int size = static_cast<int>(text.size());
  const int limit = std::min(room - 1, size);
  const int plain = room > kBreakSlack ? room - kBreakSlack : 0;
  int taken = 0;
  while (taken < limit) {
    const std::string_view rest = text.substr(static_cast<size_t>(taken));
    const int length = rest.front() == '\\' ? EscapeLength(rest) : 1;
    // An escape that starts before the last cells is taken whole: it is at
    // most four characters, which the last cells hold.
    if (taken >= plain && taken + length > limit) break;
    taken += length;
  }
  return taken;
}

}  // namespace jov::editor
