// The screen driver inside tmux: the keys are the bytes tmux itself sends
// for them (send-keys), and the screen is what tmux shows (capture-pane).

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/run_program.h"
#include "support/wait_for.h"

namespace {

std::string Output(const std::string& command) {
  return jov::test::RunProgram("/bin/sh", {"-c", command}, ".").standardOutput;
}

constexpr auto kWait = std::chrono::seconds(5);

class TmuxE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    static int session = 0;
    socket_ = "jov-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++session);
    tmux_ = "tmux -L " + socket_ + " -f /dev/null ";
    // The driver's status comes from a shell that waits for it: the tmux
    // server may miss the end of its child under load and never learn it.
    statusFile_ = "/tmp/" + socket_ + ".status";
    std::remove(statusFile_.c_str());
    const std::string start = tmux_ + "new-session -d -s t -x 80 -y 25 -e TERM=tmux-256color '" +
                              std::string(JOV_SCREEN_DRIVER) + " box; echo $? >" + statusFile_ + "'";
    ASSERT_EQ(std::system(start.c_str()), 0);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
    std::remove(statusFile_.c_str());
  }
  std::string Pane() { return Output(tmux_ + "capture-pane -p -t t"); }
  bool WaitFor(const std::string& text) {
    return jov::test::WaitFor([&] { return Pane().find(text) != std::string::npos; }, kWait);
  }
  // The driver's exit status once it has ended; -1 if it does not in time.
  int ExitStatus() {
    std::string s;
    const bool written = jov::test::WaitFor(
        [&] {
          s = Output("cat " + statusFile_ + " 2>/dev/null");
          return !s.empty() && s.back() == '\n';
        },
        kWait);
    return written ? std::stoi(s) : -1;
  }
  void Keys(const std::string& keys) { std::system((tmux_ + "send-keys -t t " + keys).c_str()); }

  std::string socket_;
  std::string tmux_;
  std::string statusFile_;
};

TEST_F(TmuxE2eTest, BoxShownAndAnsweredThroughTmux) {
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  const std::string pane = Pane();
  EXPECT_NE(pane.find("< Yes  >    <  No  >    < Cancel >"), std::string::npos) << pane;
  EXPECT_NE(pane.find("┌"), std::string::npos);
  Keys("BTab Enter");  // Shift+Tab from Yes wraps to Cancel
  EXPECT_EQ(ExitStatus(), 3) << Pane();
}

TEST_F(TmuxE2eTest, FunctionKeysWithModifiersAndHotLetters) {
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  Keys("S-F5 C-Left M-Tab F1 Tab");  // nothing chooses; Tab moves to No
  Keys("Enter");
  EXPECT_EQ(ExitStatus(), 2) << Pane();
}

}  // namespace
