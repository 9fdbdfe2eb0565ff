// The bytes that hand text to a terminal's clipboard.

#include "platform/console/clipboard_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace jov::console {
namespace {

TEST(ClipboardSequenceTest, Base64OfEveryRemainder) {
  using namespace std::string_literals;
  // The pairs cover one, two and no bytes left over, hence two, one or no padding signs. The s
  // suffix on the last input keeps its zero byte, which a plain C string would drop.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00"s, "//4A"},
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64(bytes), encoded) << bytes;
}

TEST(ClipboardSequenceTest, Osc52ForTheClipboardEndedByBel) {
  // The arrow is three UTF-8 bytes, encoded as they stand.
  EXPECT_EQ(ClipboardSequence("A\xe2\x86\x92"), "\x1b]52;c;QeKGkg==\a");
  EXPECT_EQ(ClipboardSequence(""), "\x1b]52;c;\a");  // empties the clipboard
}

}  // namespace
}  // namespace jov::console
