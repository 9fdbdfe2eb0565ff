#include "e2e/driver_screen.h"

#include <cstdio>

namespace jov::e2e {

int DriverScreen::Open(const char* name, const console::TerminalOptions& options) {
  std::string error;
  device_ = console::TerminalDevice::Open(options, error);
  if (device_ == nullptr) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 100;
  }
  kit_ = std::make_unique<kit::Kit>(*device_, clock_);
  ui_ = std::make_unique<ui::UserInterface>(*kit_, settings_, messages_);
  if (ui_->SetUp(false) != 0) return 101;
  kit_->ShowWindow(ui_->screen.StatusWindow(), true);
  if (ui_->screen.ApplyColourSet(kColourSetDay) != 0) return 102;
  ui_->status.SetStatusText((std::string("Jovix ") + name).c_str(), ui::kStatusDefault);
  return 0;
}

}  // namespace jov::e2e
