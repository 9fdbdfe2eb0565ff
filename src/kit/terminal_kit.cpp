/*
 * Opens the terminal device first and builds the kit over it, then hands out both in one owner;
 * the kit works through a reference to the device, which must outlive it.
 */
#include "kit/terminal_kit.h"

#include "platform/console/terminal_device.h"

namespace jov::kit {

std::unique_ptr<TerminalKit> TerminalKit::Open(platform::Clock& clock, GlyphFunction glyph, std::string& error) {
  console::TerminalOptions options;
  options.glyph = std::move(glyph);
  std::unique_ptr<TerminalKit> terminal(new TerminalKit);
  terminal->device_ = console::TerminalDevice::Open(options, error);
  if (terminal->device_ == nullptr) return nullptr;
  terminal->kit_ = std::make_unique<Kit>(*terminal->device_, clock);
  return terminal;
}

TerminalKit::~TerminalKit() = default;

}  // namespace jov::kit
