#pragma once
// The screen-up branch of Report: a message box titled with the command in
// progress, and the insufficient-memory box, built at start-up so that
// showing it needs no memory, which offers a last chance to save.
//
// The interactive start-up builds the box and installs the hook:
//   reports.BuildInsufficientMemoryBox();
//   messages.SetScreenReporter(reports.Hook(messages));

#include <functional>

#include "status/messages.h"
#include "ui/events.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/tones.h"

namespace jov::ui {

class ReportBoxes {
 public:
  ReportBoxes(kit::Kit& kit, Screen& screen, Input& input, MessageBoxes& boxes, Tones& tones);

  // Shift+F8 in the insufficient-memory box: store the windows, save the
  // application and take the forced exit; returns false (and then does not
  // exit) when there is no application or the save failed. Ctrl+F8: the
  // forced exit without saving.
  void SetExits(std::function<bool()> saveAndExit, std::function<void()> exitWithoutSaving) {
    saveAndExit_ = std::move(saveAndExit);
    exitWithoutSaving_ = std::move(exitWithoutSaving);
  }

  // Returns 0 or a kit code (start-up then takes the fatal stop).
  [[nodiscard]] int BuildInsufficientMemoryBox();
  kit::Handle InsufficientMemoryBox() const { return memoryBox_; }

  // Shows a report: "Error n:", a blank line and the text, with " OK " and
  // "Help" (help context n); the insufficient-memory box for -301, or when
  // the box cannot be opened.
  void Show(const ReportText& report, const char* title);
  // Titled with the command in progress that `messages` holds.
  jov::ScreenReporter Hook(const Messages& messages);

 private:
  void RunInsufficientMemoryBox();

  kit::Kit& kit_;
  Screen& screen_;
  Input& input_;
  MessageBoxes& boxes_;
  Tones& tones_;
  std::function<bool()> saveAndExit_;
  std::function<void()> exitWithoutSaving_;
  kit::Handle memoryBox_ = 0;
};

}  // namespace jov::ui
