#pragma once
// The user interface on the headless console and the test clock: a 25-row
// screen set up as at start-up, in the Day colours, with the status line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "kit/kit.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "platform/key_codes.h"
#include "ui/events.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/tones.h"
#include "ui/user_interface.h"

namespace jov::ui {

class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(int rows = 25, bool highRes = false)
      : device_(clock_, rows, 80),
        kit_(device_, clock_),
        ui_(kit_, settings_, messages_),
        tones_(ui_.tones),
        input_(ui_.input),
        screen_(ui_.screen),
        status_(&ui_.status),
        boxes_(&ui_.boxes) {
    EXPECT_EQ(ui_.SetUp(highRes), 0);
    EXPECT_EQ(screen_.ApplyColourSet(kColourSetDay), 0);
    kit_.ShowWindow(screen_.StatusWindow(), true);
    tones_.RecordInto(&heard_);
  }

  // Every error tone is two 522 Hz tones.
  int ErrorTones() const {
    int n = 0;
    for (const Tones::Heard& h : heard_) n += h.frequency == 522;
    return n / 2;
  }
  std::string Row(int r) {
    kit_.Flush();
    return device_.RowText(r);
  }
  std::string ScreenText() {
    std::string all;
    for (int r = 0; r < screen_.ScreenRows(); ++r) all += Row(r) + "\n";
    return all;
  }
  // Polls `window` until an event other than "none" comes, at most `polls`
  // times (each empty poll lets one tick pass).
  int NextEvent(int window, InputEvent* e = nullptr, int polls = 200) {
    for (int i = 0; i < polls; ++i) {
      const int code = input_.GetEvent(window, e);
      if (code != ev::kNoEvent) return code;
    }
    return ev::kNoEvent;
  }

  platform::TestClock clock_;
  console::HeadlessDevice device_;
  kit::Kit kit_;
  SettingsTable settings_;
  Messages messages_;
  UserInterface ui_;
  Tones& tones_;
  Input& input_;
  ui::Screen& screen_;
  StatusLine* status_;
  MessageBoxes* boxes_;
  std::vector<Tones::Heard> heard_;
};

}  // namespace jov::ui
