// The search commands on the real terminal device, for the end-to-end
// tests: an application of three variables shown in one edit window, the
// Search menu on F10 (the menu bar runs the commands), the search keys, the
// basic edit keys, and Ctrl+F8 writing the active variable and cursor
// ("PATH row column") and every variable's stored lines to the file named
// by the first argument, then ending.

#include <cstdio>
#include <string>
#include <vector>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "editor/edit_keys.h"
#include "editor/editor_loop.h"
#include "editor/search_commands.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "editor/window_manager.h"
#include "platform/key_codes.h"
#include "ui/menu_bar.h"

namespace {

using namespace jov;

constexpr uint16_t kCtrlF8 = 0x6500;

struct DriverVariable {
  const char* path;
  std::vector<const char*> lines;
};

// In path order.
const DriverVariable kVariables[] = {
    {"ALPHA", {"1 2 +", "DUP DROP"}},
    {"BETA", {"1 10 START   RAND NEXT", "drop"}},
    {"GAMMA", {"'X' STO"}},
};

bool AddVariables(Application& application) {
  for (const DriverVariable& d : kVariables) {
    Variable* v = application.NewVariable(d.path);
    if (v == nullptr) return false;
    for (const char* line : d.lines) {
      if (v->text.AppendLine(line) != kOk) return false;
    }
    v->lineCount = static_cast<int32_t>(d.lines.size());
  }
  return true;
}

bool WriteResult(const char* path, editor::WindowManager& windows) {
  windows.StoreAllWindows();
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  const editor::EditWindow& active = windows.Active().edit;
  const editor::ViewState view = editor::GetView(active);
  std::fprintf(out, "%s %d %d\n", active.variable->path.c_str(), view.cursorRow, view.cursorColumn);
  for (const Variable* v = windows.CurrentApplication().First(); v != nullptr; v = v->Next()) {
    std::fprintf(out, "%s:", v->path.c_str());
    for (std::string_view line : v->text) std::fprintf(out, " [%.*s]", static_cast<int>(line.size()), line.data());
    std::fprintf(out, "\n");
  }
  return std::fclose(out) == 0;
}

int Run(const char* resultPath) {
  e2e::DriverScreen driver;
  SettingsTable& settings = driver.Settings();
  settings.SetValue(SettingId::ShowCharBar, 0);
  settings.SetValue(SettingId::ShowImmedWin, 0);
  if (int status = driver.Open("search driver")) return status;
  ui::UserInterface& ui = driver.Ui();
  editor::WindowManager windows(ui, settings);
  if (windows.SetUp() != kOk || !AddVariables(windows.CurrentApplication())) return 102;
  editor::EditWindow& first = windows.Active().edit;
  if (editor::LoadVariable(windows.State(), first, windows.CurrentApplication().First()) != kOk) return 102;
  ui.kit.ShowWindow(ui.screen.StatusWindow(), true);

  editor::SearchState search;
  editor::SearchCommands commands{windows, ui, search, nullptr};
  ui::CommandHandlers handlers;
  editor::SetSearchCommands(handlers, commands);
  ui::MenuBar menu(ui, settings, handlers);
  if (menu.CreateMenuBar(ui::MenuTable(), ui.screen.StatusWindow(), nullptr, 0, ui::slot::kSystemText,
                         ui::slot::kSystemSelect, ui::slot::kShortCutKey, ui::slot::kShortCutKeySelect,
                         ui::slot::kShadow) < 0) {
    return 103;
  }

  bool done = false;
  int status = 0;
  editor::EditorLoop loop(windows, ui, [&](editor::WindowManager& wm, editor::ManagedWindow& w, const ui::InputEvent& e) {
    const auto key = static_cast<uint16_t>(e.param1);
    if (e.code == ui::ev::kAltDown) {
      const int result = menu.RunMenu(e);
      if (result < 0) ui.messages.Report(static_cast<ErrorCode>(result));
      ui.messages.SetCommandInProgress(0);
      ui.status.SetStatusText(nullptr, ui::kStatusRestore);
    } else if (e.code == ui::ev::kKey && key == kCtrlF8) {
      status = WriteResult(resultPath, wm) ? 0 : 104;
      done = true;
    } else if (e.code != ui::ev::kKey || !editor::HandleSearchKey(commands, key)) {
      editor::HandleEditKey(wm, w, e, handlers);
    }
  });
  loop.Run([&] { return done; });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_driver RESULT-FILE\n");
    return 2;
  }
  return Run(argv[1]);
}
