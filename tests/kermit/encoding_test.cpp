/*
 * Checks the coding of file bytes into packet data and back: prefixes for control characters, for
 * the eighth bit and for runs. Encode and Decode wrap the two library calls so that cases can be
 * written as strings; Decode also checks the status. The table pins exact wire text in both
 * directions, the round trip covers every byte value, and the last tests cover a full packet and
 * broken input.
 */
#include "kermit/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace jov::kermit {
namespace {

// `used` receives how many input bytes were taken, which is less than the input when the capacity
// runs out.
std::string Encode(std::string_view in, const Quoting& q, size_t capacity = 1000, size_t* used = nullptr) {
  std::vector<uint8_t> out;
  const size_t n = EncodeData(std::span(reinterpret_cast<const uint8_t*>(in.data()), in.size()), q, capacity, out);
  if (used) *used = n;
  return std::string(out.begin(), out.end());
}

std::string Decode(std::string_view in, const Quoting& q, Status expected = Status::Ok) {
  std::vector<uint8_t> out;
  EXPECT_EQ(DecodeData(std::span(reinterpret_cast<const uint8_t*>(in.data()), in.size()), q, out), expected)
      << "decoding " << in;
  return std::string(out.begin(), out.end());
}

// The three characters are the prefixes for control characters, the eighth bit and runs, in that
// order; 0 turns a prefix off.
constexpr Quoting kPlain{'#', 0, 0};
constexpr Quoting kAll{'#', '&', '~'};

struct Case {
  const char* what;
  std::string in;
  Quoting quoting;
  std::string wire;
};

TEST(KermitEncoding, TableOfCases) {
  // A control character is sent with bit 64 flipped: CR, 13, becomes 77, 'M'. A run count is sent
  // plus 32: 4 becomes '$', 94 becomes '~', the largest count. So 100 x's are a run of 94 and one
  // of 6, "~~x~&x".
  const Case cases[] = {
      {"plain text", "ABC xyz", kPlain, "ABC xyz"},
      {"CR LF", "a\r\nb", kPlain, "a#M#Jb"},
      {"NUL and DEL", std::string("\0\x7f", 2), kPlain, "#@#?"},
      {"the prefix itself", "#", kPlain, "##"},
      {"& and ~ are plain when not in use", "&~", kPlain, "&~"},
      {"& and ~ are prefixed when in use", "&~", kAll, "#&#~"},
      {"eighth bit without prefixing", "\xe9", kPlain, "\xe9"},
      {"eighth-bit control without prefixing", "\x8d", kPlain, "#\xcd"},
      {"eighth bit with prefixing", "\xe9", kAll, "&i"},
      {"eighth-bit control with prefixing", "\x8d", kAll, "&#M"},
      {"eighth-bit prefix character", "\xa6", kAll, "&#&"},
      {"255 with prefixing", "\xff", kAll, "&#?"},
      {"a run of four", "aaaab", kAll, "~$ab"},
      {"two are not a run", "aab", kAll, "aab"},
      {"a run of prefixed characters", "\r\r\r", kAll, "~##M"},
      {"a run of 94 then more", std::string(100, 'x'), kAll, "~~x~&x"},
      {"a run of eighth-bit controls", "\x81\x81", kAll, "~\"&#A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.in, c.quoting), c.wire) << c.what;
    EXPECT_EQ(Decode(c.wire, c.quoting), c.in) << c.what;
  }
}

TEST(KermitEncoding, EveryByteRoundTripsUnderEveryQuoting) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // The 200 NULs are more than one run can count, and the other two runs are made of bytes that
  // need prefixes themselves.
  all += std::string(200, '\0') + std::string(5, '#') + std::string(7, '\xff');
  for (const Quoting& q : {kPlain, Quoting{'#', '&', 0}, Quoting{'#', 0, '~'}, kAll}) {
    const std::string wire = Encode(all, q, 100000);
    for (char c : wire) {
      // The eighth bit is masked off first, since without its prefix it may be set on the wire.
      const auto low = static_cast<uint8_t>(c) & 0x7F;
      ASSERT_TRUE(low >= 32 && low < 127) << "control on the wire";
      if (q.qbin) {
        ASSERT_LT(static_cast<uint8_t>(c), 128) << "eighth bit on a 7-bit line";
      }
    }
    EXPECT_EQ(Decode(wire, q), all);
  }
}

TEST(KermitEncoding, NeverSplitsASequenceAtTheCapacity) {
  size_t used = 0;
  // "ab" leaves two places, and the coded byte needs three.
  EXPECT_EQ(Encode("ab\x8d", kAll, 4, &used), "ab");  // "&#M" would not fit
  EXPECT_EQ(used, 2u);
  EXPECT_EQ(Encode("ab\x8d", kAll, 5, &used), "ab&#M");
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(Encode("\r", kPlain, 1, &used), "");
  EXPECT_EQ(used, 0u);
}

TEST(KermitEncoding, RejectsCutSequences) {
  for (const char* bad : {"#", "&", "~", "~$", "& ", "~!a"}) {
    SCOPED_TRACE(bad);
    std::vector<uint8_t> out;
    const std::string s(bad);
    // "& " is an eighth-bit blank (valid); "~!a" is a run of one (valid).
    const bool valid = s == "& " || s == "~!a";
    EXPECT_EQ(DecodeData(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()), kAll, out),
              valid ? Status::Ok : Status::BadPacket);
  }
  Decode("~ a", kAll, Status::BadPacket);  // a repeat count of 0
}

}  // namespace
}  // namespace jov::kermit
