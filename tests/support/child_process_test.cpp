// The tests' child processes: how they end, where their streams go, and that
// none outlives its owner.

#include "support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace jov::test {
namespace {

using namespace std::chrono_literals;

// With all three streams on pipes the test has to keep reading, through ReadToExit for example,
// because a child blocks once a pipe that nobody empties is full.
ChildOptions Piped() {
  ChildOptions options;
  options.input = options.output = options.error = Stream::Pipe();
  return options;
}

// What ExitStatus should hold for one script. An exit leaves signal at 0 and a signal leaves code
// at -1, so shellStatus repeats code in the first case and is 128 + signal in the second.
struct EndingCase {
  const char* name;
  const char* script;
  int code;
  int signal;
  int shellStatus;
};

class ChildEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ChildEnding, IsToldAsExitStatusOrSignal) {
  const EndingCase c = GetParam();
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sh", "-c", c.script}));
  const ExitStatus status = child.WaitOrKill(10s);
  EXPECT_EQ(status.code, c.code);
  EXPECT_EQ(status.signal, c.signal);
  EXPECT_EQ(status.ShellStatus(), c.shellStatus);
  EXPECT_FALSE(child.Running());
}

// $$ is the shell's own process id, so the shell itself dies of the signal instead of passing on a
// status. With SIGTERM as 15, the shell status is 143.
INSTANTIATE_TEST_SUITE_P(Endings, ChildEnding,
                         ::testing::Values(EndingCase{"Success", "exit 0", 0, 0, 0},
                                           EndingCase{"Failure", "exit 3", 3, 0, 3},
                                           EndingCase{"Signal", "kill -TERM $$", -1, SIGTERM, 128 + SIGTERM}),
                         [](const auto& param) { return std::string(param.param.name); });

// More than a pipe holds each way: written while the output is read, or the
// two would wait for each other.
TEST(ChildStreams, InputAndOutputPipesCarryMoreThanAPipeHolds) {
  std::string input;
  // The shift binds before the comparison, so lines are added until the text reaches 1048576
  // bytes. Since the lines are numbered, a lost, repeated or misplaced piece shows up in the
  // comparison.
  for (int i = 0; input.size() < 1 << 20; ++i) input += std::to_string(i) + "\n";
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sh", "-c", "cat; echo done >&2"}, Piped()));
  // cat ends at the end of its input, so "done" is written only if the pipe is closed once the fed
  // text has gone through.
  child.Feed(input);
  const ExitStatus status = child.ReadToExit(30s);
  EXPECT_EQ(status.code, 0);
  EXPECT_TRUE(child.OutputText() == input) << child.OutputText().size() << " bytes of " << input.size();
  EXPECT_EQ(child.ErrorText(), "done\n");
}

TEST(ChildStreams, ErrorsJoinTheOutputInTheirOrder) {
  ChildOptions options;
  options.output = Stream::Pipe();
  // Both streams share one pipe, which keeps the order of the writes. Two separate pipes would not
  // tell whether "two" came before "three".
  options.error = Stream::Output();
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sh", "-c", "echo one; echo two >&2; echo three"}, options));
  EXPECT_EQ(child.ReadToExit(10s).code, 0);
  EXPECT_EQ(child.OutputText(), "one\ntwo\nthree\n");
}

TEST(ChildStreams, AFileAndADescriptorOfTheTest) {
  const std::string file = (std::filesystem::temp_directory_path() / ("child-" + std::to_string(getpid()))).string();
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  // Six bytes fit in the pipe's buffer, so this write returns although no reader has started yet.
  ASSERT_EQ(write(keys[1], "typed\n", 6), 6);
  close(keys[1]);
  ChildOptions options;
  // The descriptor stays the test's own, which is why the test closes it after the child has
  // ended.
  options.input = Stream::Of(keys[0]);
  options.output = Stream::File(file);
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sh", "-c", "read line; echo got $line"}, options));
  EXPECT_EQ(child.WaitOrKill(10s).code, 0);
  close(keys[0]);
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "got typed\n");
  std::filesystem::remove(file);
}

TEST(ChildStreams, DirectoryAndEnvironmentAreTheChildsOwn) {
  ChildOptions options = Piped();
  options.directory = "/";
  options.environment = EnvironmentWith({{"JOV_CHILD_TEST", "seen"}});
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sh", "-c", "pwd; echo $JOV_CHILD_TEST"}, options));
  EXPECT_EQ(child.ReadToExit(10s).code, 0);
  EXPECT_EQ(child.OutputText(), "/\nseen\n");
  EXPECT_EQ(getenv("JOV_CHILD_TEST"), nullptr) << "the test's own environment is left alone";
}

// /dev/tty opens only on a controlling terminal.
TEST(ChildStreams, ATerminalIsTheChildsControllingTerminalOfTheSizeGiven) {
  ChildOptions options = OnTerminal();
  options.rows = 30;
  options.columns = 100;
  ChildProcess child;
  // Each test -t checks one standard stream, and the && chain turns the first failure into a
  // nonzero exit. stty reports on its standard input, here /dev/tty, with rows before columns.
  ASSERT_TRUE(child.Start({"sh", "-c", "test -t 0 && test -t 1 && test -t 2 && stty size </dev/tty"}, options));
  EXPECT_EQ(child.ReadToExit(10s).code, 0) << child.OutputText();
  // The terminal's output processing turns the newline into "\r\n".
  EXPECT_EQ(child.OutputText(), "30 100\r\n");
}

TEST(ChildStart, WhatCannotStartIsSaidAndLeavesNothingRunning) {
  // A missing path, a name that PATH does not lead to, and a directory, which exists but cannot be
  // executed.
  for (const char* program : {"/nonexistent/program", "jov-no-such-program", "/"}) {
    SCOPED_TRACE(program);
    ChildProcess child;
    std::string error;
    EXPECT_FALSE(child.Start({program}, Piped(), &error));
    // rfind from position 0 can match at the start alone, so the reason must begin with the
    // program's name.
    EXPECT_EQ(error.rfind(program, 0), 0u) << error;
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.InputFd(), -1);
    EXPECT_EQ(child.OutputFd(), -1);
  }
}

TEST(ChildStart, ABodyOfTheTestRunsInACopy) {
  int inTest = 1;
  ChildOptions options;
  options.output = Stream::Pipe();
  ChildProcess child;
  ASSERT_TRUE(child.Fork(
      [&] {
        // The reference leads to the copy's own memory, so the test's variable still holds 1
        // afterwards.
        inTest = 2;
        (void)!write(STDOUT_FILENO, "from the copy", 13);
        return 7;
      },
      options));
  EXPECT_EQ(child.ReadToExit(10s).code, 7);
  EXPECT_EQ(child.OutputText(), "from the copy");
  EXPECT_EQ(inTest, 1);
}

TEST(ChildEnd, AWaitEndsAtItsDeadlineAndStopSignals) {
  ChildProcess child;
  ASSERT_TRUE(child.Start({"sleep", "60"}));
  EXPECT_FALSE(child.WaitFor(20ms).has_value());
  EXPECT_TRUE(child.Running());
  // sleep does not catch SIGTERM and so dies of it. SIGKILL here would mean that the grace period
  // had run out.
  EXPECT_EQ(child.Stop(SIGTERM).signal, SIGTERM);
  ASSERT_TRUE(child.Exit().has_value());
  EXPECT_EQ(child.Exit()->signal, SIGTERM);
}

TEST(ChildEnd, NoneOutlivesItsOwner) {
  pid_t pid = -1;
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sleep", "60"}));
    pid = child.Pid();
    // Both objects are destroyed at the end of the block, and the moved-from one must no longer
    // count the process as its own.
    ChildProcess moved = std::move(child);
    EXPECT_FALSE(child.Running());
    EXPECT_TRUE(moved.Running());
  }
  errno = 0;
  // A child still running would give 0 and one ended but not reaped would give its pid. ECHILD
  // means that there is no such child left to wait for.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "killed and reaped";
}

}  // namespace
}  // namespace jov::test
