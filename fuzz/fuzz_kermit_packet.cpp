// Splits arbitrary bytes into Kermit frames and decodes each with every
// block check. Whatever decodes must encode again to a frame that decodes to
// the same packet, byte for byte the same frame when it was in the form the
// encoder itself chooses (basic when the data fits, long otherwise).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kermit/packet.h"

namespace {

using jov::kermit::DecodePacket;
using jov::kermit::EncodePacket;
using jov::kermit::Framer;
using jov::kermit::Packet;
using jov::kermit::Status;
using jov::kermit::WireFormat;

void Require(bool ok) {
  if (!ok) std::abort();
}

size_t CheckLength(uint8_t check) { return check == 2 ? 2 : check == 3 ? 3 : 1; }

void CheckFrame(std::span<const uint8_t> frame) {
  Require(frame.size() <= jov::kermit::kMaxWireLength);
  for (uint8_t check = 1; check <= 3; ++check) {
    Packet packet;
    if (DecodePacket(frame, check, packet) != Status::Ok) continue;
    Require(packet.seq <= 63);
    Require(packet.data.size() <= jov::kermit::kMaxDataLength);
    std::vector<uint8_t> wire;
    Require(EncodePacket(packet, WireFormat{check, 13, 0, 0}, wire) == Status::Ok);
    Require(wire.size() >= 2 && wire.front() == jov::kermit::kMark && wire.back() == 13);
    Framer again;
    size_t frames = 0;
    Packet back;
    for (uint8_t b : wire) {
      if (!again.Feed(b)) continue;
      ++frames;
      Require(DecodePacket(again.frame(), check, back) == Status::Ok);
      const bool basic = frame[0] != 32;
      const bool fitsBasic = 2 + packet.data.size() + CheckLength(check) <= jov::kermit::kBasicMaxLength;
      if (basic == fitsBasic) {
        const std::span<const uint8_t> encoded = again.frame();
        Require(encoded.size() == frame.size() && std::equal(encoded.begin(), encoded.end(), frame.begin()));
      }
    }
    Require(frames == 1);
    Require(back.seq == packet.seq && back.type == packet.type && back.data == packet.data);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Framer framer;
  for (size_t i = 0; i < size; ++i)
    if (framer.Feed(data[i])) CheckFrame(framer.frame());
  return 0;
}
