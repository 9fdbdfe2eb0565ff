#pragma once
// The time a serial line of a given baud rate takes to carry bytes (10 bits
// a byte), for one direction of the line. The clock is the caller's, in
// milliseconds, so that the schedule can be followed with any clock.

#include <cstddef>
#include <cstdint>

namespace jov::sim {

class LinePacer {
 public:
  // baud 0: an unpaced line, which carries everything at once.
  LinePacer(uint32_t baud, uint64_t nowMs);

  // Bytes the line has carried by `nowMs` beyond those already taken.
  size_t Allowed(uint64_t nowMs);
  // The caller has passed on `n` of the allowed bytes.
  void Take(size_t n);
  // When the next byte will have been carried; nowMs when it already has
  // (and always for an unpaced line).
  uint64_t NextByteMs(uint64_t nowMs);

 private:
  // An idle line saves up no more than this and one byte's time; it covers
  // the server's wake-up delay without letting a burst through.
  static constexpr double kSlackMs = 10;

  void Settle(uint64_t nowMs);

  double byteMs_;   // 0: unpaced
  double freeMs_;   // when the line has carried every byte taken so far
};

}  // namespace jov::sim
