#include "sim/line_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jov::sim {

LinePacer::LinePacer(uint32_t baud, uint64_t nowMs)
    : byteMs_(baud == 0 ? 0 : 10.0 * 1000.0 / baud), freeMs_(static_cast<double>(nowMs)) {}

void LinePacer::Settle(uint64_t nowMs) {
  // The slack comes on top of a byte's time: a slow line must still carry a
  // byte that the server looks at a little late.
  freeMs_ = std::max(freeMs_, static_cast<double>(nowMs) - kSlackMs - byteMs_);
}

size_t LinePacer::Allowed(uint64_t nowMs) {
  if (byteMs_ == 0) return std::numeric_limits<size_t>::max();
  Settle(nowMs);
  double carried = std::floor((static_cast<double>(nowMs) - freeMs_) / byteMs_);
  return carried <= 0 ? 0 : static_cast<size_t>(carried);
}

void LinePacer::Take(size_t n) { freeMs_ += static_cast<double>(n) * byteMs_; }

uint64_t LinePacer::NextByteMs(uint64_t nowMs) {
  if (byteMs_ == 0) return nowMs;
  Settle(nowMs);
  double next = std::ceil(freeMs_ + byteMs_);
  return next <= static_cast<double>(nowMs) ? nowMs : static_cast<uint64_t>(next);
}

}  // namespace jov::sim
