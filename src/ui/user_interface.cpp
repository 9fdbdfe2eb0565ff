#include "ui/user_interface.h"

#include <string>

#include "platform/environment.h"
#include "platform/standard_streams.h"

namespace jov::ui {

UserInterface::UserInterface(kit::Kit& k, SettingsTable& settings, Messages& messagesRef)
    : kit(k),
      messages(messagesRef),
      tones(k.Clock(), k.Device(), [&settings] { return settings.IsOn(SettingId::Beep); }),
      input(k, tones),
      screen(k, input, settings),
      status(k),
      boxes(k, screen, input, status, tones),
      reports(k, screen, input, boxes, tones) {}

int UserInterface::SetUp(bool highRes) {
  kit.SetErrorSignal([this] { tones.SignalTone(kErrorTone); });
  const int result = screen.SetUp(highRes);
  if (result != 0) return result;
  status.SetWindow(screen.StatusWindow());
  return reports.BuildInsufficientMemoryBox();
}

void PrintLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  platform::WriteStandardOutput(line);
}

uint64_t FreeDosMemory() { return platform::FreeMemoryBytes(); }

}  // namespace jov::ui
