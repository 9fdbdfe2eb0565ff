#pragma once
// BIOS time-of-day ticks: 18.2 a second, from a monotonic clock. The midnight
// flag never appears. Tests use a TestClock and advance it by hand.

#include <cstdint>

namespace jov::platform {

constexpr double kTicksPerSecond = 18.2065;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Ticks() const = 0;
  // Waits the given number of ticks (a TestClock just advances).
  virtual void WaitTicks(uint32_t ticks) = 0;
};

// Milliseconds of the same monotonic clock from an arbitrary origin: the
// time base of protocol timers, finer than ticks.
uint64_t MonotonicMilliseconds();

class MonotonicClock final : public Clock {
 public:
  MonotonicClock();
  uint32_t Ticks() const override;
  void WaitTicks(uint32_t ticks) override;

 private:
  int64_t startNanoseconds_;
};

class TestClock final : public Clock {
 public:
  uint32_t Ticks() const override { return ticks_; }
  void WaitTicks(uint32_t ticks) override { ticks_ += ticks; }
  void Advance(uint32_t ticks) { ticks_ += ticks; }

 private:
  uint32_t ticks_ = 0;
};

}  // namespace jov::platform
