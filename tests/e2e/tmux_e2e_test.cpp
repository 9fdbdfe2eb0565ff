// The screen driver inside tmux: the keys are the bytes tmux itself sends
// for them (send-keys), and the screen is what tmux shows (capture-pane).

#include <gtest/gtest.h>

#include <cctype>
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

class TmuxE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "jov-e2e-" + std::to_string(getpid());
    tmux_ = "tmux -L " + socket_ + " -f /dev/null ";
    const std::string start = tmux_ + "new-session -d -s t -x 80 -y 25 -e TERM=tmux-256color 'exec " +
                              std::string(JOV_SCREEN_DRIVER) + " box' && " + tmux_ +
                              "set-option -t t remain-on-exit on";
    ASSERT_EQ(std::system(start.c_str()), 0);
  }
  void TearDown() override {
    if (!socket_.empty()) std::system((tmux_ + "kill-server >/dev/null 2>&1").c_str());
  }
  std::string Pane() { return Output(tmux_ + "capture-pane -p -t t"); }
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 250; ++i) {
      if (Pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The driver's exit status once its pane has died; -1 if it does not.
  int ExitStatus() {
    for (int i = 0; i < 250; ++i) {
      const std::string s = Output(tmux_ + "display-message -p -t t '#{pane_dead} #{pane_dead_status}'");
      // tmux may report the pane dead a moment before it knows the status.
      if (s.rfind("1 ", 0) == 0 && s.size() > 2 && std::isdigit(static_cast<unsigned char>(s[2]))) {
        return std::stoi(s.substr(2));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void Keys(const std::string& keys) { std::system((tmux_ + "send-keys -t t " + keys).c_str()); }

  std::string socket_;
  std::string tmux_;
};

TEST_F(TmuxE2eTest, BoxShownAndAnsweredThroughTmux) {
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  const std::string pane = Pane();
  EXPECT_NE(pane.find("< Yes  >    <  No  >    < Cancel >"), std::string::npos) << pane;
  EXPECT_NE(pane.find("┌"), std::string::npos);
  Keys("BTab Enter");  // Shift+Tab from Yes wraps to Cancel
  EXPECT_EQ(ExitStatus(), 3);
}

TEST_F(TmuxE2eTest, FunctionKeysWithModifiersAndHotLetters) {
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  Keys("S-F5 C-Left M-Tab F1 Tab");  // nothing chooses; Tab moves to No
  Keys("Enter");
  EXPECT_EQ(ExitStatus(), 2);
}

}  // namespace
