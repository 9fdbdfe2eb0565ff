/*
 * Draws the status line in one of two states: the default text followed by the cursor position, or
 * a message that takes the whole line. messageShown_ tells which, and a non-zero deadline_ marks a
 * timed message, which holds off default and restore calls until CheckStatusTimeout clears it.
 * That check has to be called repeatedly, as nothing here waits for the deadline.
 */
#include "ui/status_line.h"

#include <string_view>

#include <cstdio>

namespace jov::ui {

namespace {
constexpr size_t kDefaultWidth = 61;
constexpr size_t kLongestText = 78;
constexpr int kPositionColumn = 62;
constexpr uint32_t kWrapGuard = 1000;  // a deadline this far ahead means the clock wrapped
}  // namespace

StatusLine::StatusLine(kit::Kit& kit, kit::Handle window) : kit_(kit), window_(window) {}

void StatusLine::SetStatusText(const char* text, int kind) {
  std::string_view t = text != nullptr ? std::string_view(text) : std::string_view();
  if (t.size() > kLongestText) t = t.substr(0, kLongestText);
  switch (kind) {
    case kStatusDefault:
      defaultText_.assign(t);
      // Written from column 1, 61 characters end just before the position display at column 62.
      defaultText_.resize(kDefaultWidth, ' ');
      if (deadline_ != 0) return;  // a timed message is still due
      messageShown_ = false;
      break;
    case kStatusMessage:
      deadline_ = 0;
      messageShown_ = true;
      break;
    case kStatusTimed:
      deadline_ = kit_.Clock().Ticks() + kTimedMessageTicks;
      // Zero means no timed message, so a sum that wraps to 0 becomes 1.
      if (deadline_ == 0) deadline_ = 1;
      messageShown_ = true;
      break;
    default:
      if (deadline_ != 0) return;
      messageShown_ = false;
      break;
  }
  kit_.SetCursor(window_, 0, 1);
  if (messageShown_) {
    kit_.ClearToEndOfLine(window_);
    kit_.WriteText(window_, 0, 1, -1, t);
  } else {
    kit_.WriteText(window_, 0, 1, -1, defaultText_);
    ShowCursorPosition(true);
  }
}

void StatusLine::ShowCursorPosition(bool force) {
  if (!position_ || messageShown_) return;
  const std::optional<CursorPosition> now = position_();
  if (!now.has_value()) return;
  if (!force && shownPosition_ == now) return;
  shownPosition_ = now;
  char text[40];
  std::snprintf(text, sizeof text, "\xB3 r:%3.3d/%3.3d c:%3.3d", now->line, now->lines, now->column);
  kit_.WriteText(window_, 0, kPositionColumn, -1, text);
}

void StatusLine::CheckStatusTimeout() {
  if (deadline_ == 0) return;
  const uint32_t now = kit_.Clock().Ticks();
  const bool due = static_cast<int32_t>(now - deadline_) >= 0;
  // With the deadline at 5000 and a clock restarted at 10, the gap of 4990 exceeds 1000 and the
  // message goes now.
  const bool wrapped = !due && deadline_ - now > kWrapGuard;
  if (!due && !wrapped) return;
  // Cleared first, since the restore call returns early while a deadline is set.
  deadline_ = 0;
  SetStatusText(nullptr, kStatusRestore);
}

}  // namespace jov::ui
