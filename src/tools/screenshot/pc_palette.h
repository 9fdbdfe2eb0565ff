#pragma once
// The 16 colours of the PC's text screen, by the terminal colour index jov
// writes them with (0 black, 1 red, ... 4 blue, ... 15 bright white).

#include <cstdint>

namespace jov::screenshot {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  bool operator==(const Rgb&) const = default;
};

constexpr int kPcColours = 16;

// The colour of `index` (0..15); false for any other index.
bool PcColour(int index, Rgb& colour);

}  // namespace jov::screenshot
