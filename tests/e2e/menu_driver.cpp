// The menu bar on the real terminal device, for the end-to-end tests: an
// editor stand-in (the whole screen, the focus) opens it on AltDown (F10
// here) or a press on the bar. Every command notes what it was called with;
// when one ran, "command=... argument=... result=..." is written to the
// file named by the first argument and the driver ends. Esc outside the
// menu ends it with status 2.

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "kit/kit.h"
#include "platform/key_codes.h"
#include "ui/menu_bar.h"
#include "ui/user_interface.h"

namespace {

using namespace jov;

constexpr int kEditor = 50;

int Run(const char* resultPath) {
  e2e::DriverScreen driver;
  if (int status = driver.Open("menu driver")) return status;
  SettingsTable& settings = driver.Settings();
  ui::UserInterface& ui = driver.Ui();

  int chosen = -1;
  int16_t argument = 0;
  ui::CommandHandlers handlers;
  for (int c = 0; c < ui::kCommandCount; ++c) {
    handlers.Set(static_cast<ui::Command>(c), [&chosen, &argument, c](int16_t a) {
      chosen = c;
      argument = a;
      return static_cast<int16_t>(-300 - c);
    });
  }
  ui::MenuBar menu(ui, settings, handlers);
  if (menu.CreateMenuBar(ui::MenuTable(), ui.screen.StatusWindow(), nullptr, 0, ui::slot::kSystemText,
                         ui::slot::kSystemSelect, ui::slot::kShortCutKey, ui::slot::kShortCutKeySelect,
                         ui::slot::kShadow) < 0) {
    return 102;
  }
  if (ui.input.AddMouseRegion(kEditor, 0, 0, ui.screen.ScreenRows() - 1, kit::kScreenColumns - 1) < 0) return 103;
  ui.input.SetFocusWindow(kEditor);
  for (;;) {
    ui::InputEvent e;
    const int code = ui.input.GetEvent(kEditor, &e);
    if (code == keys::kEsc) return 2;
    if (code != ui::ev::kAltDown && !(code == ui::ev::kLeftDown && e.param1 == 0)) continue;
    const int result = menu.RunMenu(e);
    ui.status.SetStatusText(nullptr, ui::kStatusRestore);
    if (chosen < 0) continue;
    std::FILE* out = std::fopen(resultPath, "w");
    if (out == nullptr) return 103;
    std::fprintf(out, "command=%d argument=%d result=%d\n", chosen, argument, result);
    std::fclose(out);
    return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: menu_driver RESULT-FILE\n");
    return 2;
  }
  return Run(argv[1]);
}
