#pragma once
// Topic names: which chain a name lives in, how names compare, and the
// names that the help window treats specially.

#include <string_view>

namespace jov::help {

// The index entry of a name: 1 to 26 for a first letter A to Z in either
// case, 0 for anything else (an empty name included).
int NameBucket(std::string_view name);
// Equal without regard to the case of the letters A to Z.
bool SameHelpName(std::string_view a, std::string_view b);
// Empty, or made only of the frame characters of boxes and lines: F1 on
// such a word sounds the error tone instead of looking it up.
bool IsFrameOnly(std::string_view name);

// The three link names that act as buttons in the help window.
enum class CommandLink { None, PreviousTopic, NextTopic, Back };
CommandLink CommandLinkOf(std::string_view name);

}  // namespace jov::help
