#pragma once
// The editor's screen on the headless console: the user interface set up
// as at start-up and the window manager over it, with its main loop and
// the editor's key handler with the editor's own commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/edit_keys.h"
#include "editor/editor_commands.h"
#include "editor/editor_loop.h"
#include "editor/view.h"
#include "editor/window_manager.h"
#include "kit/kit.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "platform/key_codes.h"
#include "ui/user_interface.h"

namespace jov::editor {

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(bool charBar = false) {
    settings_.SetValue(SettingId::ShowCharBar, charBar ? 1 : 0);
    settings_.SetValue(SettingId::ShowImmedWin, 0);
    EXPECT_EQ(ui_.SetUp(false), 0);
    kit_.ShowWindow(ui_.screen.StatusWindow(), true);
    ui_.tones.RecordInto(&heard_);
    messages_.SetScreenReporter([this](const ReportText& r) { reported_.push_back(r.number); });
    RegisterEditorCommands(handlers_, windows_);
  }

  std::string Row(int r) {
    kit_.Flush();
    return device_.RowText(r);
  }
  // Rounds of the main loop until the script is used up and nothing is left.
  void RunUntilIdle() {
    for (int idle = 0; idle < 3;) idle = loop_.RunRound() ? 0 : idle + 1;
  }
  std::vector<std::pair<int, int>> Places() {
    std::vector<std::pair<int, int>> places;
    for (size_t i = 0; i < windows_.WindowCount(); ++i) {
      places.emplace_back(windows_.WindowAt(i).place.titleRow, windows_.WindowAt(i).place.bottomRow);
    }
    return places;
  }
  std::string LineOf(ManagedWindow& w, int row) { return std::string(w.edit.grid.Line(row).View()); }
  int ErrorTones() const {
    int n = 0;
    for (const ui::Tones::Heard& h : heard_) n += h.frequency == 522;
    return n / 2;
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_{clock_, 25, 80};
  kit::Kit kit_{device_, clock_};
  SettingsTable settings_;
  Messages messages_;
  ui::UserInterface ui_{kit_, settings_, messages_};
  WindowManager windows_{ui_, settings_};
  ui::CommandHandlers handlers_;
  EditorLoop loop_{windows_, ui_, [this](WindowManager& wm, ManagedWindow& w, const ui::InputEvent& e) {
                     HandleEditKey(wm, w, e, handlers_);
                   }};
  std::vector<ui::Tones::Heard> heard_;
  std::vector<int> reported_;
};

}  // namespace jov::editor
