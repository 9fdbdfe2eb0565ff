/*
 * Checks text for the standard streams, keys from redirected input, both clocks and the
 * environment. WithStandardInput swaps descriptor 0 for the whole process and puts the old one
 * back after the body. The other cases call their functions directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/standard_streams.h"

namespace jov::platform {
namespace {

TEST(StandardStreams, Utf8OnlyUnderAUtf8Locale) {
  const std::string text = "Angle \x9B\tline\r\n\x1B";
  // Byte 9B becomes the cent sign and 1B a left arrow, while tab, CR and LF pass through as
  // controls.
  EXPECT_EQ(StreamTextOf(text, true), "Angle \u00A2\tline\r\n\u2190");
  // Without UTF-8 the bytes stay, but no character becomes a control code.
  EXPECT_EQ(StreamTextOf(text, false), "Angle \x9B\tline\r\n?");
}

// Feeds the text to standard input through a pipe while `body` runs.
template <typename Body>
void WithStandardInput(const std::string& text, Body body) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // With the write end closed, reading past the text gives end of input; left open, the read
  // behind the final -1 would block.
  close(fds[1]);
  const int saved = dup(STDIN_FILENO);
  dup2(fds[0], STDIN_FILENO);
  close(fds[0]);
  body();
  dup2(saved, STDIN_FILENO);
  close(saved);
}

TEST(StandardStreams, KeysFromAPipeAreLines) {
  // The first key takes the whole line "yes", so "es" is dropped; the last line needs no line feed
  // to give 'q'.
  WithStandardInput("yes\n\nq", [] {
    EXPECT_EQ(ReadStandardInputKey(), 'y');
    EXPECT_EQ(ReadStandardInputKey(), '\r');  // an empty line is Enter
    EXPECT_EQ(ReadStandardInputKey(), 'q');
    EXPECT_EQ(ReadStandardInputKey(), -1);
  });
}

TEST(Clock, TestClockMovesOnlyWhenTold) {
  TestClock clock;
  EXPECT_EQ(clock.Ticks(), 0u);
  clock.WaitTicks(54);
  clock.Advance(2);
  EXPECT_EQ(clock.Ticks(), 56u);
}

TEST(Clock, MonotonicClockWaitsWholeTicks) {
  MonotonicClock clock;
  const uint32_t before = clock.Ticks();
  clock.WaitTicks(2);
  // The unsigned difference stays right if the counter wraps: from 0xFFFFFFFF to 1 is 2 ticks.
  EXPECT_GE(clock.Ticks() - before, 2u);
}

TEST(Environment, VersionOwnPathAndVariables) {
  EXPECT_GE(GetDosVersion().major, 3);
  EXPECT_GT(FreeMemoryBytes(), 0u);
  EXPECT_TRUE(OwnHostPath().ends_with("/platform_tests")) << OwnHostPath();
  setenv("JOV_PLATFORM_TEST", "value", 1);
  EXPECT_EQ(GetEnvironment("JOV_PLATFORM_TEST"), "value");
  unsetenv("JOV_PLATFORM_TEST");
  EXPECT_EQ(GetEnvironment("JOV_PLATFORM_TEST"), std::nullopt);
}

}  // namespace
}  // namespace jov::platform
