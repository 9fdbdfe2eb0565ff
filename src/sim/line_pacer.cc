#include "sim/line_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jov::sim {

LinePacer::LinePacer(uint32_t baud, uint64_t now_ms)
    : byte_ms_(baud == 0 ? 0 : 10.0 * 1000.0 / baud), free_ms_(static_cast<double>(now_ms)) {}

void LinePacer::Settle(uint64_t now_ms) {
  // The slack comes on top of a byte's time: a slow line must still carry a
  // byte that the server looks at a little late.
  free_ms_ = std::max(free_ms_, static_cast<double>(now_ms) - kSlackMs - byte_ms_);
}

size_t LinePacer::Allowed(uint64_t now_ms) {
  if (byte_ms_ == 0) return std::numeric_limits<size_t>::max();
  Settle(now_ms);
  double carried = std::floor((static_cast<double>(now_ms) - free_ms_) / byte_ms_);
  return carried <= 0 ? 0 : static_cast<size_t>(carried);
}

void LinePacer::Take(size_t n) { free_ms_ += static_cast<double>(n) * byte_ms_; }

uint64_t LinePacer::NextByteMs(uint64_t now_ms) {
  if (byte_ms_ == 0) return now_ms;
  Settle(now_ms);
  double next = std::ceil(free_ms_ + byte_ms_);
  return next <= static_cast<double>(now_ms) ? now_ms : static_cast<uint64_t>(next);
}

}  // namespace jov::sim
