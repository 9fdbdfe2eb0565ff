// The drivers inside tmux: the keys are the bytes tmux itself sends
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
    statusFile_ = "/tmp/" + socket_ + ".status";
    std::remove(statusFile_.c_str());
  }
  // Runs `command` in a new tmux session of 80 by 25. The program's status
  // comes from a shell that waits for it: the tmux server may miss the end
  // of its child under load and never learn it.
  void StartProgram(const std::string& command, const std::string& serverOptions = "") {
    const std::string start = tmux_ + "start-server \\; " + serverOptions +
                              "new-session -d -s t -x 80 -y 25 -e TERM=tmux-256color '" + command +
                              "; echo $? >" + statusFile_ + "'";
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
  StartProgram(std::string(JOV_SCREEN_DRIVER) + " box");
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  const std::string pane = Pane();
  EXPECT_NE(pane.find("< Yes  >    <  No  >    < Cancel >"), std::string::npos) << pane;
  EXPECT_NE(pane.find("┌"), std::string::npos);
  Keys("BTab Enter");  // Shift+Tab from Yes wraps to Cancel
  EXPECT_EQ(ExitStatus(), 3) << Pane();
}

TEST_F(TmuxE2eTest, FunctionKeysWithModifiersAndHotLetters) {
  StartProgram(std::string(JOV_SCREEN_DRIVER) + " box");
  ASSERT_TRUE(WaitFor("Save changes?")) << Pane();
  Keys("S-F5 C-Left M-Tab F1 Tab");  // nothing chooses; Tab moves to No
  Keys("Enter");
  EXPECT_EQ(ExitStatus(), 2) << Pane();
}

TEST_F(TmuxE2eTest, APasteOfTmuxsBufferLandsAsText) {
  const std::string result = "/tmp/" + socket_ + ".result";
  const std::string buffer = "/tmp/" + socket_ + ".buffer";
  std::remove(result.c_str());
  StartProgram(std::string(JOV_EDITOR_DRIVER) + " " + result);
  ASSERT_TRUE(WaitFor("UNTITLED.APP")) << Pane();
  // Lines with a tab, an Esc byte and the bytes of Ctrl+F8, which ends the
  // driver if taken as a key; tmux brackets it since the driver asked.
  {
    std::FILE* out = std::fopen(buffer.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("1\t2\n\x1b[19;5~OVER", out);
    std::fclose(out);
  }
  std::system((tmux_ + "load-buffer -b jov " + buffer + " && " + tmux_ + "paste-buffer -p -r -d -b jov -t t").c_str());
  std::remove(buffer.c_str());
  ASSERT_TRUE(WaitFor("[19;5~OVER")) << Pane();
  Keys("C-F8");
  EXPECT_EQ(ExitStatus(), 0) << Pane();
  EXPECT_EQ(Output("cat " + result), "1 10\n1 2\n[19;5~OVER\n");
  std::remove(result.c_str());
}

// The script of keys the other terminals run too (edit_keys_e2e_test):
// with extended-keys tmux passes Shift+Enter on; without, it sends a plain
// Enter, and the README's fallback (Enter, Up, End) stands in.
class TmuxKeyScriptTest : public TmuxE2eTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Run() {
    const bool extended = GetParam();
    const std::string result = "/tmp/" + socket_ + ".result";
    std::remove(result.c_str());
    StartProgram(std::string(JOV_EDITOR_DRIVER) + " " + result, extended ? "set -s extended-keys on \\; " : "");
    ASSERT_TRUE(WaitFor("UNTITLED.APP")) << Pane();
    Keys("D U P Space S W A P Home X End Enter Space Space D R O P Left Left BSpace IC Y IC");
    Keys(extended ? "S-Enter" : "Enter Up End");
    Keys("Z Tab W");
    ASSERT_TRUE(WaitFor("  DYZ W")) << Pane();
    Keys("C-F8");
    EXPECT_EQ(ExitStatus(), 0) << Pane();
    EXPECT_EQ(Output("cat " + result), "1 7\nXDUP SWAP\n  DYZ W\n  P\n");
    std::remove(result.c_str());
  }
};

TEST_P(TmuxKeyScriptTest, GivesTheSameTextAsTheOtherTerminals) { Run(); }

INSTANTIATE_TEST_SUITE_P(ExtendedKeys, TmuxKeyScriptTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "On" : "Off"); });

}  // namespace
