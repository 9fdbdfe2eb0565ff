/*
 * Checks the tone sequences by recording each step and by reading the test clock, which playing a
 * tone moves forward. A recorded entry holds the frequency, the start tick, the length in ticks
 * and whether it sounded; frequency 0 is a silence.
 */
#include "ui/tones.h"

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "platform/console/headless_device.h"

namespace jov::ui {
namespace {

using Heard = Tones::Heard;

struct TonesTest : ::testing::Test {
  platform::TestClock clock;
  console::HeadlessDevice device{clock};
  kit::Kit kit{device, clock};
  bool beep = true;
  // The callback reads beep whenever it is asked, so a test can turn sound off after construction.
  Tones tones{kit, [this] { return beep; }};
  std::vector<Heard> heard;
  TonesTest() { tones.RecordInto(&heard); }
};

TEST_F(TonesTest, ErrorToneIsTwoLowTonesWithSilencesBetween) {
  tones.SignalTone(kErrorTone);
  // Four steps of one tick each start at ticks 0 to 3, so the bell rings at 1 and 3 and the clock
  // ends at 4.
  EXPECT_EQ(heard, (std::vector<Heard>{{0, 0, 1, false}, {522, 1, 1, true}, {0, 2, 1, false}, {522, 3, 1, true}}));
  EXPECT_EQ(device.BellTicks(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(clock.Ticks(), 4u);
}

TEST_F(TonesTest, ShortSignalIsOneHighTone) {
  tones.SignalTone(kShortSignal);
  EXPECT_EQ(heard, (std::vector<Heard>{{0, 0, 1, false}, {1044, 1, 1, true}}));
  EXPECT_EQ(clock.Ticks(), 2u);
}

TEST_F(TonesTest, WithBeepOffTheErrorToneStillTakesFourTicks) {
  beep = false;
  tones.SignalTone(kErrorTone);
  EXPECT_EQ(clock.Ticks(), 4u);
  EXPECT_TRUE(device.BellTicks().empty());
}

TEST_F(TonesTest, SilenceOfOneTick) {
  tones.Tone(0, 1);
  EXPECT_EQ(clock.Ticks(), 1u);
  EXPECT_TRUE(device.BellTicks().empty());
  tones.Tone(440, 0);  // no duration: the bell, no wait
  EXPECT_EQ(clock.Ticks(), 1u);
  EXPECT_EQ(device.BellTicks().size(), 1u);
}

}  // namespace
}  // namespace jov::ui
