#pragma once
// The length of the run of plain characters at the start of a text: the
// printable ASCII characters that stand for themselves in PC text and in a
// file alike. Reading and writing skip over such runs in bulk.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace jov {

// Printable ASCII except the backslash (an escape) and, with `stopAtAt`,
// the "@" (a comment); eight characters are tested at a time.
inline size_t PlainRunLength(std::string_view text, bool stopAtAt) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    // Carries only ever mark bytes next to one that is marked anyway.
    uint64_t stops = ((x - kOnes * 32) & ~x) | ((x + kOnes) | x);  // under 32, or 127 and above
    stops |= hasZero(x ^ (kOnes * '\\'));
    if (stopAtAt) stops |= hasZero(x ^ (kOnes * '@'));
    if (stops & kHigh) break;
  }
  for (; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c > 126 || c == '\\' || (stopAtAt && c == '@')) break;
  }
  return i;
}

}  // namespace jov
