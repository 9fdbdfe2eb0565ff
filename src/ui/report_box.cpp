/*
 * Shows a report in a message box, and falls back on a box prepared in advance when memory is
 * short or the message box fails. BuildInsufficientMemoryBox has to run first, as the fallback
 * does nothing without its window. Hook wraps this as a callback that adds the current command's
 * title.
 */
#include "ui/report_box.h"

#include <cstdio>
#include <string>

#include "platform/key_codes.h"

namespace jov::ui {

namespace {
constexpr const char* kMemoryHelp =
    "      To continue, press Esc\n\n     (To save and exit, press Shift+F8.\n"
    "      To exit without saving, press Ctrl+F8)";
constexpr int kShiftF8 = 0x5B00;
constexpr int kCtrlF8 = 0x6500;
}  // namespace

ReportBoxes::ReportBoxes(kit::Kit& kit, Screen& screen, Input& input, MessageBoxes& boxes, Tones& tones)
    : kit_(kit), screen_(screen), input_(input), boxes_(boxes), tones_(tones) {}

int ReportBoxes::BuildInsufficientMemoryBox() {
  const kit::Handle h = screen_.OpenBox(8, 48, "", 0);
  if (h < 1) return h;
  memoryBox_ = h;
  const char* text = MessageTableText(msg::kInsufficientMemory);
  kit_.WriteText(h, 1, 4, -1, text != nullptr ? text : "");
  std::string_view rest = kMemoryHelp;
  for (int row = 3; !rest.empty(); ++row) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    kit_.WriteText(h, row, 0, -1, rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return 0;
}

void ReportBoxes::Show(const ReportText& report, const char* title) {
  if (!report.insufficientMemory) {
    char head[24];
    std::snprintf(head, sizeof head, "Error %i:\n\n", report.number);
    // Only 0 means the user has seen the report; any error goes on to the prepared box.
    if (boxes_.ShowMessage(title != nullptr ? title : "", head + report.text, report.number) == 0) return;
  }
  RunInsufficientMemoryBox();
}

void ReportBoxes::RunInsufficientMemoryBox() {
  if (memoryBox_ == 0) return;
  const int previousFocus = input_.SetFocusWindow(memoryBox_);
  kit_.ShowWindow(memoryBox_, true);
  for (;;) {
    const int key = input_.GetEvent(memoryBox_, nullptr);
    if (key == keys::kEsc) break;
    if (key == kShiftF8) {
      // With no handler or a failed save the box stays, so Esc and Ctrl+F8 are still open to the
      // user.
      if (!saveAndExit_ || !saveAndExit_()) tones_.SignalTone(kErrorTone);
    } else if (key == kCtrlF8) {
      if (exitWithoutSaving_) exitWithoutSaving_();
    }
  }
  // Hidden, not closed, so that the same window serves the next shortage.
  kit_.ShowWindow(memoryBox_, false);
  input_.SetFocusWindow(previousFocus);
}

jov::ScreenReporter ReportBoxes::Hook(const Messages& messages) {
  // The hook refers to this object and to `messages`, so both must outlive it; the title is looked
  // up anew for each report.
  return [this, &messages](const ReportText& report) { Show(report, CommandTitle(messages.CommandInProgress())); };
}

}  // namespace jov::ui
