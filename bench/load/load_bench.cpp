// A large application through a user's day, at 2,500, 5,000 and 10,000
// variables (each of three lines at the line length, and one variable of
// the most lines a window takes): open, type a line into one variable and
// store it, Find across the whole application, Change All (an occurrence
// in every variable), save, Send Changed of three typed-into variables and
// Send All to vexsim. Prints each step's time and its ratio to the size
// before; a step no slower than linear has ratios near 2. Each figure is
// the best of RUNS runs (3 by default) on a fresh application.
//
//   bench/load_bench [LARGEST] [RUNS]   (10,000 by default)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "reliability/load_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using jov::reliability::LoadSession;

struct Step {
  const char* name;
  std::function<bool(LoadSession&)> run;
};

const std::vector<Step> kSteps = {
    {"open", [](LoadSession& s) { return s.Open(); }},
    {"type a line, store", [](LoadSession& s) { return s.Type(7, "@ typed"); }},
    {"find (whole application)", [](LoadSession& s) { return s.FindInLongest(); }},
    {"change all", [](LoadSession& s) { return s.ChangeInEveryVariable() == static_cast<int>(s.App().VariableCount()); }},
    {"save", [](LoadSession& s) { return s.Save(); }},
    {"send changed (3 typed into)",
     [](LoadSession& s) {
       for (jov::Variable* v = s.App().First(); v != nullptr; v = v->Next()) v->changed = 0;
       return s.Type(1, "@ one") && s.Type(2, "@ two") && s.Type(3, "@ three") &&
              s.Send(jov::SendSetKind::Changed) == jov::kOk;
     }},
    {"send all", [](LoadSession& s) { return s.Send(jov::SendSetKind::All) == jov::kOk; }},
};

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::vector<int> sizes = {largest / 4, largest / 2, largest};
  std::vector<std::vector<double>> seconds(kSteps.size(), std::vector<double>(sizes.size(), 1e9));
  for (size_t size = 0; size < sizes.size(); ++size) {
    const jov::SettingsTable settings;
    const std::string file = jov::reliability::LoadApplicationText(sizes[size], settings);
    for (int run = 0; run < runs; ++run) {
      jov::integration::World world;
      if (!world.StartVexsim()) {
        std::fprintf(stderr, "vexsim did not start\n");
        return 2;
      }
      LoadSession session(world, file);
      for (size_t i = 0; i < kSteps.size(); ++i) {
        const auto start = Clock::now();
        if (!kSteps[i].run(session)) {
          std::fprintf(stderr, "%s failed at %d variables: %s\n", kSteps[i].name, sizes[size],
                       session.Msgs().Buffer().Text().c_str());
          return 1;
        }
        const double taken = std::chrono::duration<double>(Clock::now() - start).count();
        seconds[i][size] = std::min(seconds[i][size], taken);
      }
    }
  }
  std::printf("%-30s", "step");
  for (int variables : sizes) std::printf(" %10d", variables);
  std::printf("   ratios\n");
  for (size_t i = 0; i < kSteps.size(); ++i) {
    std::printf("%-30s", kSteps[i].name);
    for (double s : seconds[i]) std::printf(" %9.3fs", s);
    std::printf("   %.2f %.2f\n", seconds[i][1] / seconds[i][0], seconds[i][2] / seconds[i][1]);
  }
  return 0;
}
