#pragma once
// What every end-to-end driver program opens first: the real terminal
// device, the kit and the UI, set up in the day colours with the status
// line saying which driver runs (the tests wait for that text).

#include <memory>
#include <string>

#include "config/settings.h"
#include "kit/kit.h"
#include "kit/terminal_kit.h"
#include "platform/clock.h"
#include "ui/user_interface.h"

namespace jov::e2e {

class DriverScreen {
 public:
  // 0, or the exit status the driver ends with: 100 when the terminal
  // cannot be opened (said on standard error), 101 when the screen set-up
  // fails.
  int Open(const char* name, kit::GlyphFunction glyph = nullptr);

  kit::Kit& Kit() { return terminal_->Get(); }
  ui::UserInterface& Ui() { return *ui_; }
  SettingsTable& Settings() { return settings_; }

 private:
  platform::MonotonicClock clock_;
  std::unique_ptr<kit::TerminalKit> terminal_;
  SettingsTable settings_;
  Messages messages_;
  std::unique_ptr<ui::UserInterface> ui_;
};

}  // namespace jov::e2e
