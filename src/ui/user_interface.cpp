/*
 * Wires the interface parts over one kit and sets them up in the order they depend on each other.
 */
#include "ui/user_interface.h"

#include "platform/environment.h"

namespace jov::ui {

// The Beep lambda holds a reference to settings, so the table must outlive this object.
UserInterface::UserInterface(kit::Kit& k, SettingsTable& settings, Messages& messagesRef)
    : kit(k),
      messages(messagesRef),
      tones(k, [&settings] { return settings.IsOn(SettingId::Beep); }),
      input(k, tones),
      screen(k, input, settings),
      status(k),
      boxes(k, screen, input, status, tones),
      reports(k, screen, input, boxes, tones) {}

int UserInterface::SetUp(bool highRes) {
  kit.SetErrorSignal([this] { tones.SignalTone(kErrorTone); });
  const int result = screen.SetUp(highRes);
  if (result != 0) return result;
  // The window handle is fetched after screen set-up has succeeded.
  status.SetWindow(screen.StatusWindow());
  return reports.BuildInsufficientMemoryBox();
}

uint64_t FreeDosMemory() { return platform::FreeMemoryBytes(); }

}  // namespace jov::ui
