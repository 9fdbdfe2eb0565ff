// A short soak on faulty lines: sends, gets, immediate lines, file round
// trips and a back-up restored over a noisy line and over one with parity,
// each intact or reported, and nothing wrong or left behind (bench/soak
// runs the long one).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/line_soak.h"
#include "integration/transfer_world.h"

namespace jov::integration {
namespace {

struct FaultyLine {
  const char* name;
  SoakLine line;
  int16_t parity;  // the Parity setting to match
};

class LineSoakWorld : public TransferWorld, public ::testing::WithParamInterface<FaultyLine> {};

TEST_P(LineSoakWorld, EveryTransferIntactOrReported) {
  settings_.SetValue(SettingId::Parity, GetParam().parity);
  // A lost packet is given up on soon.
  settings_.SetText(SettingId::CustomKermit, "set send timeout 1");
  LineSoak soak(world_, settings_, GetParam().line);
  // One turn of each kind on each of four lines: a lost packet costs a
  // second of waiting.
  const SoakTally tally = soak.Run(7);
  EXPECT_THAT(tally.faults, ::testing::IsEmpty());
  EXPECT_GE(tally.Transfers(), 7);  // a round trip done counts twice
  EXPECT_TRUE(tally.kinds.contains("back up")) << "no back-up was tried";
  // The line was faulty enough to need retries.
  EXPECT_GT(tally.retries, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSoakWorld,
    ::testing::Values(FaultyLine{"Noise", {{"--noise", "0.01"}, 11}, 0},
                      FaultyLine{"OtherNoise", {{"--noise", "0.01"}, 12}, 0},
                      FaultyLine{"ParityAndNoise", {{"--parity", "even", "--noise", "0.01"}, 5}, 2},
                      FaultyLine{"OddParityAndNoise", {{"--parity", "odd", "--noise", "0.01"}, 6}, 1}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace jov::integration
