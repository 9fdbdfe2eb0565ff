// A Send All of forty variables from the screen (jov on a pseudo-terminal
// read through libvterm, Shift+F5 typed) against the same send by jov /S,
// both to vexsim --baud 9600. Prints the median of each and what the screen
// adds; the goal is at most 2 %.
// Usage: screen_send_bench [RUNS] (5 by default, the two kinds in turn).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/generated_app.h"
#include "e2e/jov_in_world.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "integration/programs.h"

namespace {

using jov::integration::World;
using Clock = std::chrono::steady_clock;

constexpr int kVariables = 40;
constexpr int kDeadlineMs = 300000;
const std::string kWindowText = "Sending 40 variable(s)";

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// jov on the screen, on its own copy of the application.
class ScreenJov {
 public:
  bool Start(const World& world) {
    std::string error;
    if (!jov::e2e::StartJovInWorld(session_, world, {"D:\\WORK\\SCREEN.APP"}, error)) {
      std::printf("jov did not start: %s\n", error.c_str());
      return false;
    }
    return session_.WaitForText("SCREEN.APP: ", kDeadlineMs);
  }

  // From the key to the progress window gone; negative when it failed.
  double SendAll() {
    const Clock::time_point start = Clock::now();
    session_.Send(jov::e2e::XtermKey("Shift+F5"));
    if (!session_.WaitForText(kWindowText, kDeadlineMs) || !session_.WaitUntilGone(kWindowText, kDeadlineMs)) return -1;
    const double seconds = Seconds(start);
    // A failure would be reported in a box where the window was.
    if (session_.Find("Cannot ").has_value()) {
      std::printf("the send from the screen failed:\n%s\n", session_.ScreenText().c_str());
      return -1;
    }
    return seconds;
  }

  void Stop() {
    session_.Send(jov::e2e::XtermKey("Ctrl+F8"));
    session_.WaitForExit(10000);
  }

 private:
  jov::e2e::TerminalSession session_;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  for (const char* program : {"jov", "jovkerm", "vexsim"}) {
    if (!jov::integration::HaveProgram(program)) {
      std::printf("%s is not built in %s\n", program, jov::integration::BinDir().c_str());
      return 1;
    }
  }
  World world;
  // Forty programs of three loop lines, about 230 bytes each.
  const std::string application = jov::bench::SendableApplication(kVariables, 3);
  world.Write("WORK/SCREEN.APP", application);
  world.Write("WORK/BATCH.APP", application);
  // No pause before each packet on either side: what is left is the line.
  world.WriteSettings("[DataCom]\r\nKermitPacketDelay = 0\r\n");
  // /S ends the calculator's server mode; the simulated user starts it
  // again after the start delay.
  if (!world.StartVexsim({"--baud", "9600", "--start-delay", "0.2"})) {
    std::printf("vexsim did not start\n");
    return 1;
  }
  ScreenJov screen;
  if (!screen.Start(world)) return 1;

  std::vector<double> batch;
  std::vector<double> onScreen;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    const jov::integration::ProgramRun sent = world.Jov({"/S", "WORK\\BATCH.APP"});
    batch.push_back(Seconds(start));
    if (sent.status != 0) {
      std::printf("jov /S failed (%d):\n%s", sent.status, sent.err.c_str());
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // back in server mode
    const double seconds = screen.SendAll();
    if (seconds < 0) return 1;
    onScreen.push_back(seconds);
    std::printf("run %d: jov /S %.2f s, the screen %.2f s\n", run + 1, batch.back(), onScreen.back());
  }
  screen.Stop();

  const double s = Median(batch);
  const double shown = Median(onScreen);
  const double added = 100.0 * (shown - s) / s;
  std::printf("Send All of %d variables to vexsim --baud 9600, median of %d runs:\n", kVariables, runs);
  std::printf("  jov /S          %6.2f s\n", s);
  std::printf("  on the screen   %6.2f s\n", shown);
  std::printf("  screen / jov /S %6.3f\n", shown / s);
  std::printf("  the screen adds %+6.2f %% (goal: at most 2 %%): %s\n", added, added <= 2.0 ? "met" : "not met");
  return 0;
}
