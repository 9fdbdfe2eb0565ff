#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace jov::platform {
namespace {

int64_t NowNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

uint64_t MonotonicMilliseconds() { return static_cast<uint64_t>(NowNanoseconds() / 1'000'000); }

MonotonicClock::MonotonicClock() : startNanoseconds_(NowNanoseconds()) {}

uint32_t MonotonicClock::Ticks() const {
  const double seconds = static_cast<double>(NowNanoseconds() - startNanoseconds_) / 1e9;
  return static_cast<uint32_t>(static_cast<uint64_t>(seconds * kTicksPerSecond));
}

void MonotonicClock::WaitTicks(uint32_t ticks) {
  // Like a DOS program counting tick changes: the wait ends at a tick
  // boundary, so it lasts between ticks - 1 and ticks periods.
  const uint32_t start = Ticks();
  for (;;) {
    const uint32_t passed = Ticks() - start;
    if (passed >= ticks) return;
    const double rest = static_cast<double>(ticks - passed) / kTicksPerSecond;
    timespec delay{};
    delay.tv_sec = static_cast<time_t>(rest);
    delay.tv_nsec = static_cast<long>((rest - static_cast<double>(delay.tv_sec)) * 1e9);
    if (delay.tv_nsec < 1'000'000 && delay.tv_sec == 0) delay.tv_nsec = 1'000'000;
    nanosleep(&delay, nullptr);
  }
}

}  // namespace jov::platform
