#pragma once
// The layout of the help files: the topic files (JOV1.HLP and any other
// *.HLP) and the short-help file JOV2.HLP. All numbers are little-endian.
//
// Topic file: at offset 0 an index of 27 32-bit chain offsets (entry 0 for
// names that do not begin with a letter, 1 to 26 for A to Z in either case;
// 0 = empty chain). A chain is a list of (length byte, name, 32-bit topic
// offset), ended by a length byte 0. A topic is a 16-bit line count, the
// title up to a 0 byte, the 32-bit offsets of the previous and the next
// topic for browsing (0 = none), then the encoded lines.
//
// Short-help file: at offset 4 x (context / 100) the 32-bit offset of the
// chain of that hundred (30 entries, contexts 1 to 2999). A chain is a list
// of (16-bit context, 32-bit text offset), ended by context 0. A text is a
// 16-bit line count, the title up to a 0 byte, then the encoded lines.
//
// Encoded line: bytes up to a 0 byte. Byte 1 is followed by a count and a
// character and stands for that many copies of it; in topics byte 2
// switches between normal and bold text. Decoded characters 2 and 1 (which
// only runs can produce) open and close a link to the topic named between.

#include <cstddef>
#include <cstdint>

namespace jov::help {

inline constexpr int kTopicIndexEntries = 27;
inline constexpr int kShortHelpIndexEntries = 30;
inline constexpr int kFirstContext = 1;
inline constexpr int kLastContext = 2999;

inline constexpr uint8_t kRunByte = 1;
inline constexpr uint8_t kBoldSwitch = 2;
inline constexpr uint8_t kLinkOpen = 2;   // decoded character
inline constexpr uint8_t kLinkClose = 1;  // decoded character

// Lookups cut names to this length; a chain entry's length byte holds up
// to 255.
inline constexpr size_t kMaxLookupName = 78;
inline constexpr size_t kMaxChainName = 255;
// The short-help box shows lines of this many characters.
inline constexpr size_t kShortHelpWidth = 56;
// Topic lines start after this many blank cells in the help window.
inline constexpr size_t kTopicIndent = 5;

}  // namespace jov::help
