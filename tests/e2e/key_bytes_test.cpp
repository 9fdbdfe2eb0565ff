// The key names of the end-to-end tests decode to the keys they name.

#include "e2e/key_bytes.h"

#include <gtest/gtest.h>

#include "platform/console/key_decoder.h"

namespace jov::e2e {
namespace {

using console::InputItem;

struct Case {
  const char* name;
  uint16_t key;
  // The xterm sequence has one Shift bit and no side; the table expects it reported as the left
  // Shift.
  uint16_t shift;
};

// Covers the different forms: final letter, number with tilde, modifier parameter, control code
// and Esc prefix. Ctrl+C, for example, is sent as 'C' - 'A' + 1 = 3.
const Case kCases[] = {
    {"F1", 0x3B00, 0},          {"Shift+F8", 0x5B00, console::kShiftLeft},
    {"Ctrl+F8", 0x6500, console::kCtrl}, {"Alt+F2", 0x6900, console::kAlt},
    {"F12", 0x8600, 0},         {"Ctrl+Left", 0x7300, console::kCtrl},
    {"Shift+Up", 0x4800, console::kShiftLeft}, {"Ctrl+Ins", 0x9200, console::kCtrl},
    {"Shift+Del", 0x5300, console::kShiftLeft}, {"PgDn", 0x5100, 0},
    {"Enter", 0x0D, 0},         {"Shift+Tab", 0x0F00, console::kShiftLeft},
    {"Esc", 0x1B, 0},           {"Backspace", 0x08, 0},
    {"Alt+Backspace", 0x0E00, console::kAlt}, {"Alt+X", 0x2D00, console::kAlt},
    {"Ctrl+C", 0x03, console::kCtrl}, {"q", 'q', 0},
};

TEST(XtermKeyTest, NamesDecodeToTheirKeys) {
  for (const Case& c : kCases) {
    console::KeyDecoder decoder;
    std::vector<InputItem> out;
    decoder.Feed(XtermKey(c.name), out);
    // The single byte of Esc could also begin a longer sequence, so the decoder is told that no
    // more input follows.
    decoder.Flush(out);
    std::vector<InputItem> keys;
    for (const InputItem& i : out) {
      if (i.kind == InputItem::Kind::Key) keys.push_back(i);
    }
    // Exactly one key: a sequence decoded in pieces would give several. ASSERT also guards the
    // keys[0] below.
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(keys[0].key, c.key) << c.name;
    EXPECT_EQ(keys[0].shift, c.shift) << c.name;
  }
  // "Hyper+" is no known prefix, so the whole name is looked up, and it is neither in the table
  // nor a single character.
  EXPECT_TRUE(XtermKey("Hyper+Q").empty());
  EXPECT_TRUE(XtermKey("F13").empty());
}

}  // namespace
}  // namespace jov::e2e
