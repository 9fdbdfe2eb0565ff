// The editor's windows on the real terminal device, for the end-to-end
// tests of pasting, the mouse wheel, the terminal's clipboard and the edit
// keys: the editor's key handler with the editor's own commands and a
// keyboard macro on Ctrl+T, F2 handing the cursor's line to the terminal's
// clipboard, and Ctrl+F8 writing the cursor ("row column") and the active
// window's lines to the file named by the first argument, then ending.

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "editor/edit_keys.h"
#include "editor/editor_commands.h"
#include "editor/editor_loop.h"
#include "editor/terminal_clipboard.h"
#include "editor/view.h"
#include "editor/window_manager.h"
#include "platform/key_codes.h"

namespace {

using namespace jov;

constexpr uint16_t kF2 = 0x3C00;
constexpr uint16_t kCtrlF8 = 0x6500;

bool WriteResult(const char* path, editor::EditWindow& window) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  const editor::ViewState view = editor::GetView(window);
  std::fprintf(out, "%d %d\n", view.cursorRow, view.cursorColumn);
  for (int row = 0; row < window.lineCount; ++row) {
    const std::string line(window.grid.Line(row).View());
    std::fprintf(out, "%s\n", line.c_str());
  }
  return std::fclose(out) == 0;
}

int Run(const char* resultPath) {
  e2e::DriverScreen driver;
  SettingsTable& settings = driver.Settings();
  settings.SetValue(SettingId::ShowCharBar, 0);
  settings.SetValue(SettingId::ShowImmedWin, 0);
  // A keyboard macro as JOV.INI would give it, with its commands.
  settings.AddMacro(Macro{CtrlMacroKey('T'), {"A\\tB\\c", "C\\t\\t\\TD"}});
  if (int status = driver.Open("editor driver")) return status;
  ui::UserInterface& ui = driver.Ui();
  editor::WindowManager windows(ui, settings);
  if (windows.SetUp() != kOk) return 102;
  ui.kit.ShowWindow(ui.screen.StatusWindow(), true);

  ui::CommandHandlers handlers;
  editor::RegisterEditorCommands(handlers, windows);
  bool done = false;
  int status = 0;
  editor::EditorLoop loop(windows, ui, [&](editor::WindowManager& wm, editor::ManagedWindow& w, const ui::InputEvent& e) {
    const auto key = static_cast<uint16_t>(e.param1);
    if (e.code == ui::ev::kKey && key == kCtrlF8) {
      status = WriteResult(resultPath, w.edit) ? 0 : 103;
      done = true;
    } else if (e.code == ui::ev::kKey && key == kF2) {
      PackedText line;
      if (line.AppendLine(w.edit.grid.Line(editor::GetView(w.edit).cursorRow).View()) == kOk) {
        editor::HandToTerminalClipboard(ui.kit, line);
      }
    } else {
      editor::HandleEditKey(wm, w, e, handlers);
    }
  });
  loop.Run([&] { return done; });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: editor_driver RESULT-FILE\n");
    return 2;
  }
  return Run(argv[1]);
}
