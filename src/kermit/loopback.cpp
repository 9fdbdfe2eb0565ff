#include "kermit/loopback.h"

#include <algorithm>

namespace jov::kermit {

namespace {

// Splits a run of output into packets: each ends after the first control
// character that follows its MARK (the EOL).
std::vector<std::vector<uint8_t>> SplitPackets(std::span<const uint8_t> bytes) {
  std::vector<std::vector<uint8_t>> packets;
  size_t start = 0;
  bool seenMark = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i] & 0x7F;
    if (b == kMark) {
      seenMark = true;
    } else if (seenMark && (b < 32 || b == 127)) {
      packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.begin() + static_cast<std::ptrdiff_t>(i + 1));
      start = i + 1;
      seenMark = false;
    }
  }
  if (start < bytes.size()) packets.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  return packets;
}

}  // namespace

void Loopback::Carry(Engine& from, Engine& to, bool fromA) {
  const std::span<const uint8_t> out = from.Output();
  if (out.empty()) return;
  std::vector<uint8_t> bytes(out.size());
  std::copy(out.begin(), out.end(), bytes.begin());
  from.ConsumeOutput(bytes.size());
  uint32_t& count = fromA ? countA_ : countB_;
  for (std::vector<uint8_t>& packet : SplitPackets(bytes)) {
    const Fault fault = fault_ ? fault_(fromA, count, packet) : Fault::None;
    ++count;
    switch (fault) {
      case Fault::Drop:
        continue;
      case Fault::Corrupt:
        packet[packet.size() / 2] ^= 0x01;  // one bit of the middle: check must catch it
        break;
      case Fault::Duplicate:
        to.Receive(packet, now_);
        break;
      case Fault::None:
        break;
    }
    to.Receive(packet, now_);
  }
}

void Loopback::Step() {
  Carry(a_, b_, true);
  Carry(b_, a_, false);
  ++now_;
  a_.Poll(now_);
  b_.Poll(now_);
}

Status Loopback::RunUntilADone(uint64_t limitMs) {
  const uint64_t end = now_ + limitMs;
  while (a_.Active() && now_ < end) {
    Step();
    // Nothing in flight: jump to the next timer instead of idling 1 ms at a time.
    if (a_.Output().empty() && b_.Output().empty()) {
      const uint64_t next = std::min(a_.NextDeadline(), b_.NextDeadline());
      if (next != UINT64_MAX && next > now_) now_ = std::min(next, end);
    }
  }
  // Let the last answers (an ACK, an E packet) reach the other side.
  Carry(a_, b_, true);
  Carry(b_, a_, false);
  return a_.Active() ? Status::TooManyRetries : Status::Ok;
}

}  // namespace jov::kermit
