#pragma once
// DATA field encoding: control prefixing, eighth-bit prefixing and repeat
// counts, as negotiated in the Send-Init exchange.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kermit/status.h"

namespace jov::kermit {

struct Quoting {
  uint8_t qctl = '#';
  uint8_t qbin = 0;  // 0: no eighth-bit prefixing
  uint8_t rept = 0;  // 0: no repeat counts
};

// Encodes bytes from `in` into `out` until `out` holds at most `capacity`
// characters; never splits a prefixed sequence. Returns how many bytes of
// `in` were consumed.
size_t EncodeData(std::span<const uint8_t> in, const Quoting& quoting, size_t capacity,
                  std::vector<uint8_t>& out);

// Decodes a DATA field; BadPacket for a prefix at the end of the field or a
// repeat count out of range.
[[nodiscard]] Status DecodeData(std::span<const uint8_t> in, const Quoting& quoting, std::vector<uint8_t>& out);

}  // namespace jov::kermit
