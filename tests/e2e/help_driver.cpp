// The editor's screen with help on the real terminal device, for the
// end-to-end tests: the window manager, its main loop and edit keys, the
// help viewer over the help files built beside the programs, the menu bar
// (F10) with the help commands and the short help of menus. F9 shows a
// message box and Shift+F9 a dialog, both with their short help on F1.
// Ctrl+F8 ends the driver with status 0. The help files are those of the
// directory named by the first argument, else those beside the programs.

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "editor/edit_keys.h"
#include "editor/editor_loop.h"
#include "editor/window_manager.h"
#include "help/help_commands.h"
#include "help/help_files.h"
#include "help/help_viewer.h"
#include "help/short_help.h"
#include "platform/key_codes.h"
#include "ui/dialog.h"
#include "ui/help_contexts.h"
#include "ui/menu_bar.h"
#include "ui/user_interface.h"

namespace {

using namespace jov;

constexpr uint16_t kCtrlF8 = 0x6500;
constexpr uint16_t kF9 = 0x4300;
constexpr uint16_t kShiftF9 = 0x5C00;

void RunDialog(ui::UserInterface& ui, const help::HelpFiles& files) {
  std::string text;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  dialog.SetHelp(help::ShortHelpCallback(files, ui));
  dialog.OpenDialog(6, 42, " Find ", 2, nullptr, ui::help_context::kFind);
  dialog.AddEditField(1, 1, "Find What:", 30, 40, &text);
  dialog.AddButton(4, 20, "OK", ui::result::kOk, true);
  (void)dialog.RunDialog();  // only its help is looked at
  dialog.CloseDialog();
}

int Run(const char* helpDirectory) {
  e2e::DriverScreen driver;
  if (int status = driver.Open("help driver")) return status;
  SettingsTable& settings = driver.Settings();
  ui::UserInterface& ui = driver.Ui();

  settings.SetValue(SettingId::ShowImmedWin, 0);
  editor::WindowManager windows(ui, settings);
  if (windows.SetUp() != kOk) return 102;
  ui.kit.ShowWindow(ui.screen.StatusWindow(), true);  // above the editor's frame
  help::HelpFiles files(platform::FileSystem({{3, helpDirectory}}, helpDirectory), ui.messages, "C:");
  if (files.FindHelpFiles() != kOk) return 103;
  help::HelpViewer viewer(files, windows, ui, settings);
  ui.boxes.SetHelp(help::ShortHelpCallback(files, ui));
  ui.messages.SetScreenReporter(ui.reports.Hook(ui.messages));

  ui::CommandHandlers handlers;
  help::RegisterHelpCommands(handlers, viewer, windows);
  ui::MenuBar menu(ui, settings, handlers);
  menu.BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, viewer.OpenFlag());
  if (menu.CreateMenuBar(ui::MenuTable(), ui.screen.StatusWindow(), help::MenuShortHelp(files, ui), 0,
                         ui::slot::kSystemText, ui::slot::kSystemSelect, ui::slot::kShortCutKey,
                         ui::slot::kShortCutKeySelect, ui::slot::kShadow) < 0) {
    return 104;
  }

  bool done = false;
  editor::EditorLoop loop(windows, ui, [&](editor::WindowManager& wm, editor::ManagedWindow& w,
                                           const ui::InputEvent& e) {
    const uint16_t key = e.code == ui::ev::kKey ? static_cast<uint16_t>(e.param1) : 0;
    if (e.code == ui::ev::kAltDown) {
      if (const int result = menu.RunMenu(e); result < 0) ui.messages.Report(static_cast<ErrorCode>(result));
    } else if (key == kCtrlF8) {
      done = true;
    } else if (key == kF9) {
      (void)ui.boxes.ShowMessage(" Open ", "File does not exist", ui::help_context::kFileDoesNotExist);
    } else if (key == kShiftF9) {
      RunDialog(ui, files);
    } else {
      editor::HandleEditKey(wm, w, e, handlers);
    }
  });
  loop.Run([&done] { return done; });
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc > 1 ? argv[1] : JOV_BIN_DIR); }
