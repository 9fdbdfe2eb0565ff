#pragma once
// The user-interface layer in one object: tones, input events, the screen,
// the status line, message boxes and the screen-up branch of Report, wired
// together over one kit. The interactive start-up makes one and passes it
// to the screens that need it.
//
//   ui::UserInterface ui(kit, settings, messages);
//   if (ui.SetUp(highRes) != 0) ... the fatal stop
//   messages.SetScreenReporter(ui.reports.Hook(messages));

#include <cstdint>

#include "config/settings.h"
#include "kit/kit.h"
#include "status/messages.h"
#include "ui/events.h"
#include "ui/message_box.h"
#include "ui/report_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/tones.h"

namespace jov::ui {

struct UserInterface {
  UserInterface(kit::Kit& kit, SettingsTable& settings, Messages& messages);

  // Screen set-up (rows, mode, status window, the blank colour set, input),
  // the kit's error signal as the error tone, and the insufficient-memory
  // box. Returns 0 or a kit code.
  [[nodiscard]] int SetUp(bool highRes);

  kit::Kit& kit;
  Messages& messages;  // the command in progress is kept there
  Tones tones;
  Input input;
  Screen screen;
  StatusLine status;
  MessageBoxes boxes;
  ReportBoxes reports;
};

// The largest block of free memory, in bytes (the About box).
uint64_t FreeDosMemory();

}  // namespace jov::ui
