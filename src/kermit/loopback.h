#pragma once
// Two engines joined by an in-memory line on a virtual clock, for tests:
// what one writes the other receives, packet by packet, with faults
// injected on request (a packet lost, damaged or delivered twice).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kermit/engine.h"

namespace jov::kermit {

class Loopback {
 public:
  enum class Fault : uint8_t { None, Drop, Corrupt, Duplicate };
  // Decides the fate of one packet on its way; `fromA` tells the direction,
  // `index` counts the packets of that direction from 0. It may also change
  // the packet's bytes, as a line does.
  using FaultFn = std::function<Fault(bool fromA, uint32_t index, std::vector<uint8_t>& packet)>;

  Loopback(Engine& a, Engine& b) : a_(a), b_(b) {}
  void SetFault(FaultFn fault) { fault_ = std::move(fault); }

  uint64_t now() const { return now_; }
  // Runs until `a` ends its operation (b may be a server that keeps going)
  // or limitMs of virtual time have passed. Ok, or TooManyRetries when the
  // time ran out (the loop itself never hangs).
  [[nodiscard]] Status RunUntilADone(uint64_t limitMs);
  // Moves the bytes queued in both engines once and lets a millisecond pass.
  void Step();

 private:
  void Carry(Engine& from, Engine& to, bool fromA);

  Engine& a_;
  Engine& b_;
  FaultFn fault_;
  uint64_t now_ = 1000;
  uint32_t countA_ = 0;
  uint32_t countB_ = 0;
};

}  // namespace jov::kermit
