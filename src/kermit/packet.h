#pragma once
// Kermit packets on the wire: MARK LEN SEQ TYPE DATA CHECK EOL, basic
// (LEN up to 94) and long (LEN blank, extended length with its own header
// check), with block checks 1, 2 and 3. Pure functions over byte buffers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kermit/status.h"

namespace jov::kermit {

constexpr uint8_t kMark = 1;  // SOH
// The longest DATA field this engine ever builds or accepts. Whatever the
// other side offers is clamped to it, so every buffer has a fixed bound.
constexpr size_t kMaxDataLength = 4096;
// Basic packets carry at most 94 - 2 - check length characters of DATA.
constexpr size_t kBasicMaxLength = 94;
// The longest packet on the wire: mark, long header, data, check, EOL.
constexpr size_t kMaxWireLength = kMaxDataLength + 16;

constexpr uint8_t ToChar(uint32_t x) { return static_cast<uint8_t>(x + 32); }
constexpr uint32_t UnChar(uint8_t c) { return static_cast<uint32_t>(c) - 32; }
constexpr uint8_t Ctl(uint8_t c) { return c ^ 64; }

// Block checks over LEN..DATA; the results are the raw values (6, 12 or 16
// bits) before they are turned into characters.
uint8_t Check1(std::span<const uint8_t> bytes);
uint16_t Check2(std::span<const uint8_t> bytes);
uint16_t Crc16(std::span<const uint8_t> bytes);  // "123456789" gives 0x2189

struct Packet {
  uint8_t seq = 0;   // 0..63
  uint8_t type = 0;  // 'S', 'D', ...
  std::vector<uint8_t> data;
};

struct WireFormat {
  uint8_t checkType = 1;  // 1, 2 or 3
  uint8_t eol = 13;
  uint8_t padCount = 0;
  uint8_t padChar = 0;
};

// Appends the packet as it goes on the wire (padding, mark ... EOL) to out.
// Data longer than 94 - 2 - check length makes a long packet. Fails with
// BadArgument when the data exceeds kMaxDataLength or the seq is above 63.
[[nodiscard]] Status EncodePacket(const Packet& packet, const WireFormat& format, std::vector<uint8_t>& out);

// Decodes one packet: `frame` runs from the character after MARK up to (not
// including) the EOL or the next MARK. BadPacket for a wrong length, a
// failed check or a character outside the printable range.
[[nodiscard]] Status DecodePacket(std::span<const uint8_t> frame, uint8_t checkType, Packet& out);

// Splits the byte stream into frames: bytes in, complete frames out. A
// frame starts after a MARK and is as long as its LEN (or extended length)
// says: data may hold bare control characters (C-Kermit leaves harmless ones
// unprefixed), so neither the EOL nor any other byte ends it, only its
// length. A new MARK always starts a new frame; a length beyond
// kMaxWireLength or a LEN that is no character drops the frame as noise.
class Framer {
 public:
  // Feeds one byte; true when a frame is complete, which frame() then
  // returns (valid until the next call).
  bool Feed(uint8_t byte);
  std::span<const uint8_t> frame() const { return frame_; }
  void Reset();

 private:
  bool inFrame_ = false;
  size_t need_ = 0;  // the frame's length once known
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> frame_;
};

}  // namespace jov::kermit
