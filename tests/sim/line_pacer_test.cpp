// The line's schedule followed with a clock of our own: the bytes a pacer
// lets through are counted, whatever the speed of the machine.

#include "sim/line_pacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace jov::sim {
namespace {

// Takes everything the pacer allows, waking every `stepMs` for `totalMs`.
size_t CarriedBytes(LinePacer& pace, uint64_t startMs, uint64_t totalMs, uint64_t stepMs) {
  size_t carried = 0;
  for (uint64_t t = startMs; t <= startMs + totalMs; t += stepMs) {
    size_t n = pace.Allowed(t);
    pace.Take(n);
    carried += n;
  }
  return carried;
}

struct PaceCase {
  uint32_t baud;
  uint64_t stepMs;  // how often the server wakes
};

class LinePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(LinePacerTest, CarriesTheLinesRateAndSavesNothingUpWhenIdle) {
  const PaceCase c = GetParam();
  const size_t perSecond = c.baud / 10;
  LinePacer pace(c.baud, 1000);
  // Ten seconds of a busy line: ten seconds' worth of bytes, less what the
  // last wake-up has not seen yet, and at most the slack beyond.
  size_t carried = CarriedBytes(pace, 1000, 10000, c.stepMs);
  EXPECT_GE(carried, perSecond * 10 - perSecond * c.stepMs / 1000 - 1);
  EXPECT_LE(carried, perSecond * 10 + perSecond / 50 + 1);
  // Idle for a minute: the line carries no burst afterwards.
  EXPECT_LE(pace.Allowed(71000), perSecond / 100 + 1);
  // And carries again at its rate once it is busy.
  EXPECT_GE(CarriedBytes(pace, 71000, 1000, c.stepMs), perSecond - perSecond * c.stepMs / 1000 - 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, LinePacerTest,
                         ::testing::Values(PaceCase{1200, 1}, PaceCase{9600, 1}, PaceCase{9600, 7},
                                           PaceCase{115200, 3}, PaceCase{50, 13}));

TEST(LinePacer, NextByteIsDueWhenTheLineHasCarriedIt) {
  LinePacer pace(9600, 5000);
  pace.Allowed(5000);
  pace.Take(pace.Allowed(5000));
  pace.Take(96);  // a packet handed over: a tenth of a second of the line
  uint64_t next = pace.NextByteMs(5000);
  EXPECT_GE(next, 5100u);
  EXPECT_LE(next, 5102u);
  EXPECT_EQ(pace.Allowed(next - 1), 0u);
  EXPECT_EQ(pace.Allowed(next), 1u);
}

TEST(LinePacer, UnpacedLineCarriesEverythingAtOnce) {
  LinePacer pace(0, 0);
  EXPECT_EQ(pace.Allowed(0), std::numeric_limits<size_t>::max());
  pace.Take(1 << 20);
  EXPECT_EQ(pace.Allowed(0), std::numeric_limits<size_t>::max());
  EXPECT_EQ(pace.NextByteMs(42), 42u);
}

}  // namespace
}  // namespace jov::sim
