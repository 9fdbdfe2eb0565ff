// The screen driver inside tmux: the keys are the bytes tmux itself sends
// for them (send-keys), and the screen is what tmux shows (capture-pane).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

constexpr auto kWait = std::chrono::seconds(5);
constexpr auto kPollEvery = std::chrono::milliseconds(20);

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
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (Pane().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kPollEvery);
    }
    return true;
  }
  // The driver's exit status once it has ended; -1 if it does not in time.
  int ExitStatus() {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
      const std::string s = Output("cat " + statusFile_ + " 2>/dev/null");
      if (!s.empty() && s.back() == '\n') return std::stoi(s);
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      std::this_thread::sleep_for(kPollEvery);
    }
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
