// The long soak of transfers on faulty lines: a noisy line, then a noisy
// line with parity, each with COUNT transfers of mixed kinds (sends, gets,
// immediate lines, Send From File with Get To File). Prints what was
// intact, what was reported and every fault (a wrong variable or file, a
// working file or variable left, a failure without a message); exits 1
// when there was a fault.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "integration/line_soak.h"

namespace {

using jov::integration::LineSoak;
using jov::integration::SoakTally;
using jov::integration::World;

struct Line {
  const char* name;
  std::vector<std::string> vexsim;
  int16_t parity;
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::vector<Line> lines = {{"noise 0.01", {"--noise", "0.01", "--seed", "3"}, 0},
                                   {"parity even, noise 0.01", {"--parity", "even", "--noise", "0.01", "--seed", "4"}, 2}};
  int faults = 0;
  std::printf("%-26s %9s %7s %9s %8s %7s %8s\n", "line", "transfers", "intact", "reported", "retries", "faults",
              "seconds");
  for (const Line& line : lines) {
    World world;
    if (!world.StartVexsim(line.vexsim)) {
      std::fprintf(stderr, "vexsim did not start\n");
      return 2;
    }
    jov::SettingsTable settings;
    settings.SetValue(jov::SettingId::KermitPacketDelay, 0);
    settings.SetValue(jov::SettingId::Parity, line.parity);
    settings.SetText(jov::SettingId::CustomKermit, "set send timeout 1");
    LineSoak soak(world, settings);
    const auto start = std::chrono::steady_clock::now();
    const SoakTally tally = soak.Run(count);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-26s %9d %7d %9d %8d %7zu %8.1f\n", line.name, tally.Transfers(), tally.intact, tally.reported,
                tally.retries, tally.faults.size(), seconds);
    for (const std::string& fault : tally.faults) std::printf("  fault: %s\n", fault.c_str());
    faults += static_cast<int>(tally.faults.size());
  }
  return faults == 0 ? 0 : 1;
}
