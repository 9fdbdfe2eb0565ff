#pragma once
// The kit on the program's own terminal. The start-up opens it here, so no
// layer above the kit meets the terminal device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "platform/clock.h"

namespace jov::kit {

// The glyph of a cell character (a character and combining marks); when
// not set, or when it gives nothing, the code page 437 glyph.
using GlyphFunction = std::function<std::u32string_view(uint8_t)>;

class TerminalKit {
 public:
  // Takes the terminal on standard input and output. Null when that is not
  // a terminal the kit can drive; `error` then says why.
  static std::unique_ptr<TerminalKit> Open(platform::Clock& clock, GlyphFunction glyph, std::string& error);
  ~TerminalKit();  // the kit goes first, then the terminal is given back
  TerminalKit(const TerminalKit&) = delete;
  TerminalKit& operator=(const TerminalKit&) = delete;

  Kit& Get() { return *kit_; }

 private:
  TerminalKit() = default;

  std::unique_ptr<console::ConsoleDevice> device_;
  std::unique_ptr<Kit> kit_;
};

}  // namespace jov::kit
