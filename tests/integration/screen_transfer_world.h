#pragma once
// The transfers run from the editor's screen on the headless console,
// in-process, with the real Kermit program talking to vexsim. The runner
// keeps what the screen showed while the Kermit program ran.

#include <string>
#include <vector>

#include "editor/edit_keys.h"
#include "editor/editor_loop.h"
#include "editor/text_buffer.h"
#include "editor/window_manager.h"
#include "integration/transfer_world.h"
#include "kit/kit.h"
#include "model/paths.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "platform/key_codes.h"
#include "transfer/run_kermit.h"
#include "transfer_ui/transfer_screen.h"
#include "transfer_ui/transfer_watch.h"
#include "translate/text_translate.h"
#include "ui/user_interface.h"

namespace jov::integration {

class ScreenTransferWorld : public TransferWorld {
 protected:
  void SetUp() override {
    TransferWorld::SetUp();
    if (IsSkipped()) return;
    settings_.SetValue(SettingId::ShowCharBar, 0);
    ASSERT_EQ(ui_.SetUp(false), 0);
    ui_.tones.RecordInto(&heard_);
    messages_.SetScreenReporter([this](const ReportText& r) { reported_.push_back(r.number); });
    ASSERT_EQ(windows_.SetUp(), 0);
    kit_.ShowWindow(ui_.screen.StatusWindow(), true);
    windows_.CurrentApplication().filePath = "D:\\WORK\\PROG.APP";
    paths_ = std::make_unique<PathState>(*fs_);
    paths_->FindDrives();
    transfers_.paths = paths_.get();
    transfers_.context = context_;
    transfers_.context.runKermit = [this](const TransferContext& c, std::string_view commandFile,
                                          std::string_view logFile) {
      shownWhileRunning_.push_back(Screen());
      return RunKermit(c, commandFile, logFile);
    };
    // Jovix reads the keyboard while the Kermit program runs.
    transfer_ui::WatchTransfers(transfers_);
  }

  // A variable whose lines are typed text (escapes), stored as the editor
  // stores them.
  Variable* Add(const std::string& path, const std::vector<std::string>& lines, int16_t changed = 1) {
    Variable* v = windows_.CurrentApplication().NewVariable(path);
    for (std::string line : lines) {
      TranslateText(line, false, context_.chars);
      EXPECT_EQ(v->text.AppendLine(line), 0);
    }
    v->lineCount = static_cast<int32_t>(lines.size());
    v->changed = changed;
    return v;
  }
  // Shows the variable in the first (variable) window, made active.
  void Show(Variable* v) {
    windows_.ActivateWindow(windows_.WindowAt(0));
    ASSERT_EQ(editor::LoadVariable(windows_.State(), windows_.Active().edit, v), 0);
  }
  void RunUntilIdle() {
    for (int idle = 0; idle < 3;) idle = loop_.RunRound() ? 0 : idle + 1;
  }
  std::string Screen() {
    kit_.Flush();
    return Presented();
  }
  // What the terminal got last (a box is seen there after it was closed).
  std::string Presented() const {
    std::string rows;
    for (int r = 0; r < 25; ++r) rows += device_.RowText(r) + "\n";
    return rows;
  }
  int ErrorTones() const {
    int n = 0;
    for (const ui::Tones::Heard& h : heard_) n += h.frequency == 522;
    return n / 2;
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_{clock_, 25, 80};
  kit::Kit kit_{device_, clock_};
  ui::UserInterface ui_{kit_, settings_, messages_};
  editor::WindowManager windows_{ui_, settings_};
  ui::CommandHandlers handlers_;
  editor::EditorLoop loop_{windows_, ui_,
                           [this](editor::WindowManager& wm, editor::ManagedWindow& w, const ui::InputEvent& e) {
                             editor::HandleEditKey(wm, w, e, handlers_);
                           }};
  editor::SearchState search_;
  std::unique_ptr<PathState> paths_;  // the file dialogs'
  transfer_ui::TransferScreen transfers_{windows_, ui_, search_, {}, {}, {}, nullptr, {}, 0};
  std::vector<ui::Tones::Heard> heard_;
  std::vector<int> reported_;
  std::vector<std::string> shownWhileRunning_;
};

}  // namespace jov::integration
