/*
 * Brings up a driver's screen in order, terminal, UI, status window, colours and status text, and
 * stops at the first failure with that step's own exit status.
 */
#include "e2e/driver_screen.h"

#include <cstdio>
#include <utility>

namespace jov::e2e {

int DriverScreen::Open(const char* name, kit::GlyphFunction glyph) {
  std::string error;
  terminal_ = kit::TerminalKit::Open(clock_, std::move(glyph), error);
  if (terminal_ == nullptr) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 100;
  }
  // Kit() dereferences terminal_, so this must follow the null check.
  ui_ = std::make_unique<ui::UserInterface>(Kit(), settings_, messages_);
  if (ui_->SetUp(false) != 0) return 101;
  Kit().ShowWindow(ui_->screen.StatusWindow(), true);
  if (ui_->screen.ApplyColourSet(kColourSetDay) != 0) return 102;
  ui_->status.SetStatusText((std::string("Jovix ") + name).c_str(), ui::kStatusDefault);
  return 0;
}

}  // namespace jov::e2e
