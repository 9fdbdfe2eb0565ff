/*
 * Sorts topic names into index chains, compares them, and picks out frame-only words and the
 * button links. The left arrow's literal stands apart from "Back" because a hex escape would
 * swallow B, a and c as further digits.
 */
#include "help/help_names.h"

#include <array>
#include <cstdint>

namespace jov::help {
namespace {

uint8_t Fold(char c) {
  auto b = static_cast<uint8_t>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 0x20) : b;
}

constexpr std::string_view kFrameCharacters = "\xB3\xBF\xC0\xC4\xCD\xD9\xDA";

struct NamedCommand {
  std::string_view name;
  CommandLink link;
};

// "Browse" with an up or down arrow, and a left arrow before "Back".
constexpr std::array<NamedCommand, 3> kCommandLinks = {{
    {"Browse\x18", CommandLink::PreviousTopic},
    {"Browse\x19", CommandLink::NextTopic},
    {"\x1B" "Back", CommandLink::Back},
}};

}  // namespace

// "jovix" folds to J and gives 10; a name starting with a digit gives 0.
int NameBucket(std::string_view name) {
  if (name.empty()) return 0;
  uint8_t first = Fold(name[0]);
  return (first >= 'A' && first <= 'Z') ? first - 'A' + 1 : 0;
}

bool SameHelpName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool IsFrameOnly(std::string_view name) {
  // An empty name also gives npos and so counts as frame-only.
  return name.find_first_not_of(kFrameCharacters) == std::string_view::npos;
}

CommandLink CommandLinkOf(std::string_view name) {
  for (const NamedCommand& c : kCommandLinks) {
    if (SameHelpName(name, c.name)) return c.link;
  }
  return CommandLink::None;
}

}  // namespace jov::help
