#pragma once
// The length of the run of plain characters at the start of a text: the
// printable ASCII characters that stand for themselves in PC text and in a
// file alike. Reading and writing skip over such runs in bulk, and the
// comment search over the runs between quotes and "@"s.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace jov {

namespace plain_run_detail {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHigh = 0x8080808080808080ull;

// The high bit of every byte of `x` that is zero. Carries only ever mark
// bytes next to one that is marked anyway, so a word with no mark has no
// zero byte.
constexpr uint64_t ZeroBytes(uint64_t x) { return (x - kOnes) & ~x & kHigh; }
constexpr uint64_t BytesEqual(uint64_t x, char c) { return ZeroBytes(x ^ (kOnes * static_cast<unsigned char>(c))); }

// How many bytes of a word come before the first one marked in `marks`
// (some byte is). A false mark only ever sits above a true one, so the
// lowest is exact; in memory it comes first on a little-endian machine.
// Elsewhere 0: the caller's byte-by-byte test finds it.
inline size_t BeforeFirstMark(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return static_cast<size_t>(std::countr_zero(marks)) / 8;
  return 0;
}

inline uint64_t Word(std::string_view text, size_t at) {
  uint64_t x;
  std::memcpy(&x, text.data() + at, 8);
  return x;
}

}  // namespace plain_run_detail

// Printable ASCII except the backslash (an escape) and, with `stopAtAt`,
// the "@" (a comment); eight characters are tested at a time.
inline size_t PlainRunLength(std::string_view text, bool stopAtAt) {
  using namespace plain_run_detail;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const uint64_t x = Word(text, i);
    uint64_t stops = ((x - kOnes * 32) & ~x) | ((x + kOnes) | x);  // under 32, or 127 and above
    stops |= BytesEqual(x, '\\');
    if (stopAtAt) stops |= BytesEqual(x, '@');
    if ((stops &= kHigh) != 0) {
      i += BeforeFirstMark(stops);
      break;
    }
  }
  for (; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c > 126 || c == '\\' || (stopAtAt && c == '@')) break;
  }
  return i;
}

// The length of the run at the start of `text` that holds none of the
// characters `a`, `b` and `c`; eight characters are tested at a time.
inline size_t RunWithout(std::string_view text, char a, char b, char c) {
  using namespace plain_run_detail;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const uint64_t x = Word(text, i);
    const uint64_t found = BytesEqual(x, a) | BytesEqual(x, b) | BytesEqual(x, c);
    if (found != 0) {
      i += BeforeFirstMark(found);
      break;
    }
  }
  while (i < text.size() && text[i] != a && text[i] != b && text[i] != c) ++i;
  return i;
}

}  // namespace jov
