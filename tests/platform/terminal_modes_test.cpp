// Changed terminal modes come back however the program leaves them: at the
// end of the holder, and when a signal ends the program. Each case runs a
// child on a pseudo-terminal of its own (its controlling terminal, so that
// Ctrl+C would be a signal with the terminal's signal keys on).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/standard_streams.h"
#include "platform/terminal_modes.h"
#include "support/child_process.h"
#include "support/wait_for.h"

namespace jov::platform {
namespace {

constexpr tcflag_t kUserModes = ECHO | ICANON | ISIG;
constexpr int kDeadlineMs = 10000;

// A child whose standard input is a fresh terminal. It runs `body`, which
// tells the test through Say() how far it got; its exit status is what body
// returns.
class ChildOnTerminal {
 public:
  explicit ChildOnTerminal(const std::function<int(ChildOnTerminal&)>& body) {
    if (pipe(report_) != 0) return;
    test::ChildOptions how;
    how.input = test::Stream::Terminal();
    child_.Fork(
        [&] {
          close(report_[0]);
          const rlimit noCore{0, 0};
          setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT leaves no core file behind
          return body(*this);
        },
        how);
    close(report_[1]);
    report_[1] = -1;
  }
  ~ChildOnTerminal() {
    for (int fd : report_)
      if (fd >= 0) close(fd);
  }

  // In the child: one byte for the test.
  void Say(char c) { (void)!write(report_[1], &c, 1); }
  int SayFd() const { return report_[1]; }
  // In the test: the child's next byte, or 0 when none came in time.
  char Heard() {
    pollfd p{report_[0], POLLIN, 0};
    char c = 0;
    if (poll(&p, 1, kDeadlineMs) <= 0 || read(report_[0], &c, 1) != 1) return 0;
    return c;
  }
  void Type(std::string_view keys) { (void)!write(child_.TerminalFd(), keys.data(), keys.size()); }
  void Signal(int sig) { child_.Signal(sig); }
  // The wait status once the child ended; -1 when it did not in time.
  int Ended() {
    const auto status = child_.WaitFor(std::chrono::milliseconds(kDeadlineMs));
    return status ? status->waitStatus : -1;
  }
  tcflag_t Modes() const {
    termios t{};
    return tcgetattr(child_.TerminalFd(), &t) == 0 ? t.c_lflag : 0;
  }
  // Waits until the child has taken the terminal for single keys.
  bool TakesKeys() const {
    return test::WaitFor([&] { return (Modes() & ICANON) == 0; }, std::chrono::milliseconds(kDeadlineMs));
  }

 private:
  int report_[2] = {-1, -1};
  test::ChildProcess child_;
};

void KeysNow(termios& t) { KeysOneAtATime(t, 1); }

TEST(TerminalModes, ChangedWhileHeldAndBackAfter) {
  ChildOnTerminal child([](ChildOnTerminal& self) {
    {
      const TerminalModes keys(STDIN_FILENO, KeysNow, Interrupt::HandledElsewhere);
      if (!keys.active()) return 1;
      const TerminalModes inner(STDIN_FILENO, [](termios& t) { cfmakeraw(&t); }, Interrupt::HandledElsewhere);
      self.Say('h');
      char key = 0;
      (void)!read(STDIN_FILENO, &key, 1);  // until the test types a key
    }
    self.Say('b');
    pause();
    return 0;
  });
  ASSERT_EQ(child.Heard(), 'h');
  EXPECT_EQ(child.Modes() & kUserModes, 0u);
  child.Type("x");
  ASSERT_EQ(child.Heard(), 'b');
  EXPECT_EQ(child.Modes() & kUserModes, kUserModes) << "the outermost holder's modes are back";
}

struct EndingCase {
  int signal;
  Interrupt interrupt;
  bool cleanUpBefore;  // a handler of the program's own was there first
};

class SignalsThatEndTheProgram : public ::testing::TestWithParam<EndingCase> {};

volatile sig_atomic_t gSayFd = -1;
void CleanUpThenEnd(int sig) {
  (void)!write(gSayFd, "c", 1);
  signal(sig, SIG_DFL);
  raise(sig);
}

TEST_P(SignalsThatEndTheProgram, GiveTheModesBackFirst) {
  const EndingCase c = GetParam();
  ChildOnTerminal child([&](ChildOnTerminal& self) {
    if (c.cleanUpBefore) {
      gSayFd = self.SayFd();
      struct sigaction sa {};
      sa.sa_handler = CleanUpThenEnd;
      sigemptyset(&sa.sa_mask);
      sigaction(c.signal, &sa, nullptr);
    }
    const TerminalModes keys(STDIN_FILENO, KeysNow, c.interrupt);
    self.Say('h');
    for (;;) pause();
    return 0;
  });
  ASSERT_EQ(child.Heard(), 'h');
  ASSERT_EQ(child.Modes() & kUserModes, 0u);
  child.Signal(c.signal);
  const int status = child.Ended();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(child.Modes() & kUserModes, kUserModes);
  if (c.cleanUpBefore) {
    EXPECT_EQ(child.Heard(), 'c') << "the program's own clean-up ran too";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalsThatEndTheProgram,
    ::testing::Values(EndingCase{SIGTERM, Interrupt::HandledElsewhere, false},
                      EndingCase{SIGHUP, Interrupt::HandledElsewhere, false},
                      EndingCase{SIGQUIT, Interrupt::HandledElsewhere, false},
                      EndingCase{SIGPIPE, Interrupt::HandledElsewhere, false},
                      EndingCase{SIGINT, Interrupt::EndsProgram, false},
                      EndingCase{SIGTERM, Interrupt::HandledElsewhere, true}),
    [](const auto& param) {
      return std::string(sigabbrev_np(param.param.signal)) + (param.param.cleanUpBefore ? "AfterCleanUp" : "");
    });

// A transfer's interrupt: SIGINT reaches the program's own handler and the
// modes stay as they are, since the program goes on.
volatile sig_atomic_t gInterrupted = 0;

TEST(TerminalModes, AnInterruptHandledElsewhereKeepsTheModes) {
  ChildOnTerminal child([](ChildOnTerminal& self) {
    sigset_t interrupt;
    sigset_t others;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &others);
    signal(SIGINT, [](int) { gInterrupted = 1; });
    const TerminalModes keys(STDIN_FILENO, KeysNow, Interrupt::HandledElsewhere);
    self.Say('h');
    while (!gInterrupted) sigsuspend(&others);
    self.Say('i');
    pause();
    return 0;
  });
  ASSERT_EQ(child.Heard(), 'h');
  child.Signal(SIGINT);
  ASSERT_EQ(child.Heard(), 'i');
  EXPECT_EQ(child.Modes() & kUserModes, 0u);
}

// The Y/N prompt of the command options: a key, Ctrl+C and SIGINT are
// answers, SIGTERM ends the program; the terminal is as before each time.
struct PromptCase {
  const char* name;
  std::string_view keys;  // typed; empty: the signal is sent instead
  int signal;
  int answer;  // the key read; -1 when the signal ends the program
};

class PromptKey : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptKey, LeavesTheTerminalAsItWas) {
  const PromptCase c = GetParam();
  ChildOnTerminal child([](ChildOnTerminal& self) {
    self.Say(static_cast<char>(ReadStandardInputKey()));
    return 0;
  });
  ASSERT_TRUE(child.TakesKeys());
  if (c.keys.empty())
    child.Signal(c.signal);
  else
    child.Type(c.keys);
  if (c.answer >= 0) {
    EXPECT_EQ(child.Heard(), static_cast<char>(c.answer));
    EXPECT_TRUE(WIFEXITED(child.Ended()));
  } else {
    const int status = child.Ended();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
  }
  EXPECT_EQ(child.Modes() & kUserModes, kUserModes);
}

INSTANTIATE_TEST_SUITE_P(Prompt, PromptKey,
                         ::testing::Values(PromptCase{"Key", "y", 0, 'y'}, PromptCase{"CtrlC", "\x03", 0, kCtrlC},
                                           PromptCase{"Interrupt", "", SIGINT, kCtrlC},
                                           PromptCase{"Terminate", "", SIGTERM, -1},
                                           PromptCase{"HangUp", "", SIGHUP, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace jov::platform
