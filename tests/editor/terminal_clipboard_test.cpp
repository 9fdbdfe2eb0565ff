// The text Copy and Cut hand to the terminal's clipboard.

#include "editor/terminal_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console/headless_device.h"

namespace jov::editor {
namespace {

using Sent = std::vector<std::string>;

class TerminalClipboardTest : public ::testing::Test {
 protected:
  // Hands `text` over and returns what the terminal received by the next
  // screen update.
  Sent HandOver(const PackedText& text) {
    EXPECT_EQ(HandToTerminalClipboard(kit_, text), 0);
    kit_.Flush();
    return device_.ClipboardTexts();
  }
  static PackedText Packed(std::string_view bytes) {
    PackedText text;
    EXPECT_EQ(text.Assign(bytes), kOk);
    return text;
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_{clock_, 25, 80};
  kit::Kit kit_{device_, clock_};
};

TEST_F(TerminalClipboardTest, LinesAsUtf8JoinedByLineFeeds) {
  // A selection inside one line, two lines with the calculator's arrow and
  // alpha, and a whole line as Cut Line leaves it (the line and an empty one).
  EXPECT_EQ(HandOver(Packed(std::string("1 2 +\0\x01", 7))), (Sent{"1 2 +"}));
  EXPECT_EQ(HandOver(Packed(std::string("A \x1a B\0\xe0\0\x01", 9))),
            (Sent{"1 2 +", "A \u2192 B\n\u03b1"}));
  EXPECT_EQ(HandOver(Packed(std::string("DUP\0\0\x01", 6))), (Sent{"1 2 +", "A \u2192 B\n\u03b1", "DUP\n"}));
}

TEST_F(TerminalClipboardTest, NoTextEmptiesTheTerminalsClipboard) {
  EXPECT_EQ(HandOver(PackedText()), (Sent{""}));
}

TEST_F(TerminalClipboardTest, TooLongForTheTerminalNothingIsSent) {
  const std::string line(kit::kClipboardLimit + 1, 'x');
  EXPECT_EQ(HandToTerminalClipboard(kit_, Packed(line + '\0' + '\x01')), kit::kBadArgument);
  kit_.Flush();
  EXPECT_TRUE(device_.ClipboardTexts().empty());
}

}  // namespace
}  // namespace jov::editor
