/*
 * Checks two searches that return the length of the run before the first stopping character, or
 * the whole length when there is none, by moving a stop through a text of plain characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "translate/plain_run.h"

namespace jov {
namespace {

TEST(PlainRunLength, StopsAtTheFirstCharacterThatIsNotPlain) {
  const unsigned char stops[] = {0x00, 0x09, 0x1f, 0x7f, 0x80, 0xfe, 0xff, '\\'};
  // These border on the stops: ' ' follows 0x1f, '~' precedes 0x7f, '[' and ']' enclose the
  // backslash, and '?' and 'A' enclose '@'.
  const unsigned char plain[] = {' ', '~', '?', 'A', '[', ']', '`', 0x7e};
  for (size_t at = 0; at < 20; ++at) {
    for (unsigned char stop : stops) {
      std::string text(20, 'a');
      text[at] = static_cast<char>(stop);
      EXPECT_EQ(PlainRunLength(text, false), at) << "code " << int(stop) << " at " << at;
    }
    std::string comment(20, 'a');
    comment[at] = '@';
    EXPECT_EQ(PlainRunLength(comment, true), at) << "@ at " << at;
    EXPECT_EQ(PlainRunLength(comment, false), 20u) << "@ at " << at;
  }
  std::string all;
  for (unsigned char c : plain) all += static_cast<char>(c);
  all += all;
  EXPECT_EQ(PlainRunLength(all, true), all.size());
}

TEST(RunWithout, StopsAtTheFirstOfTheThreeCharacters) {
  for (size_t at = 0; at < 20; ++at) {
    for (char stop : {'@', '"', '\0'}) {
      std::string text(24, 'a');
      // With '@' or NUL as the stop, two of the three arguments are equal, which must do no harm.
      text[at] = stop;
      text[at + 3] = '@';  // a later one does not count
      EXPECT_EQ(RunWithout(text, '@', stop, '\0'), at) << int(stop) << " at " << at;
    }
  }
  EXPECT_EQ(RunWithout(std::string(20, 'a'), '@', '"', '\0'), 20u);
}

}  // namespace
}  // namespace jov
