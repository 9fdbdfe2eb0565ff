#pragma once
// An edit window on the headless console: the kit, the settings, the tones
// heard, an application, and the editor parts above the text buffer
// replaced by a recorder of what the text operations asked of them; with
// `live` set the current-line operations are the real ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/current_line.h"
#include "editor/editor_state.h"
#include "editor/line_edit.h"
#include "kit/kit.h"
#include "model/application.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "ui/tones.h"

namespace jov::editor {

// Names parameterised cases after the `name` of their case.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

struct RecordedLinks : EditorLinks {
  void ClearSelection() override { ++selectionClears; }
  void EnterLine(EditWindow& window, int16_t row) override {
    entered.push_back(row);
    if (live != nullptr) editor::EnterLine(*live, window, row);
  }
  int16_t MarkLineChanged(EditWindow& window) override {
    ++changes;
    if (live != nullptr) return static_cast<int16_t>(editor::MarkLineChanged(*live, window));
    window.modified = true;
    return 0;
  }
  ErrorCode CommitIfDirty(EditWindow& window, int16_t row, bool fromEnter) override {
    commits.push_back(row);
    if (live != nullptr) return editor::CommitIfDirty(*live, window, row, fromEnter);
    return kOk;
  }
  void DrawTitle(EditWindow&) override { ++titles; }
  void ShowCursorState(EditWindow&) override { ++cursorStates; }

  int selectionClears = 0;
  std::vector<int> entered;
  int changes = 0;
  std::vector<int> commits;
  int titles = 0;
  int cursorStates = 0;
  EditorState* live = nullptr;
};

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    tones_.RecordInto(&heard_);
    messages_.SetScreenReporter([this](const ReportText& r) { reported_.push_back(r.number); });
  }

  // A window of the kind with the grid rows of a 25-row screen, as wide
  // as the line length; the active one.
  EditWindow& Open(WindowKind kind = WindowKind::Variable, int rows = 25) {
    window_ = std::make_unique<EditWindow>();
    window_->kind = kind;
    EXPECT_EQ(window_->grid.Open(kit_, kind, rows, settings_.LineLength()), kOk);
    kit_.SetViewport(window_->grid.Window(), 10, 78, 0, 0);
    state_.active = window_.get();
    return *window_;
  }

  // Writes the lines into the grid from row 0 (as typing would).
  void Fill(const std::vector<std::string>& lines) {
    for (size_t r = 0; r < lines.size(); ++r) window_->grid.WriteRest(static_cast<int>(r), 0, lines[r]);
    RecountLines(*window_);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int r = 0; r < window_->lineCount; ++r) out.emplace_back(window_->grid.Line(r).View());
    return out;
  }
  int ErrorTones() const {
    int n = 0;
    for (const ui::Tones::Heard& h : heard_) n += h.frequency == 522;
    return n / 2;
  }
  // A variable of the application holding the lines.
  Variable* MakeVariable(const std::string& path, const std::vector<std::string>& lines) {
    Variable* v = application_->NewVariable(path);
    for (const std::string& line : lines) EXPECT_EQ(v->text.AppendLine(line), kOk);
    v->lineCount = static_cast<int32_t>(lines.size());
    return v;
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_{clock_, 25, 80};
  kit::Kit kit_{device_, clock_};
  SettingsTable settings_;
  Messages messages_;
  bool beep_ = true;
  ui::Tones tones_{kit_, [this] { return beep_; }};
  std::vector<ui::Tones::Heard> heard_;
  RecordedLinks links_;
  EditorState state_{kit_, settings_, messages_, tones_, links_};
  std::unique_ptr<Application> application_ = [this] {
    auto app = NewApplication("C:\\WORK\\GAME.APP", settings_);
    state_.application = app.get();
    return app;
  }();
  std::unique_ptr<EditWindow> window_;
  std::vector<int> reported_;
};

}  // namespace jov::editor
