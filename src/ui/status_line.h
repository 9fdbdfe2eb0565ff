#pragma once
// The status line on the last screen row: a default text (the hints of the
// edit windows), messages that stay until replaced or vanish after about
// three seconds, and the cursor position of the active edit window.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/kit.h"

namespace jov::ui {

constexpr int kStatusDefault = 0;   // set the default text
constexpr int kStatusMessage = 1;   // a message that stays until replaced
constexpr int kStatusRestore = 2;   // the default text, unless a timed message is due
constexpr int kStatusTimed = 3;     // a message for 54 ticks
constexpr uint32_t kTimedMessageTicks = 54;

// The cursor of the active edit window: line (1-based) of the line count,
// column (1-based).
struct CursorPosition {
  int line;
  int lines;
  int column;
  bool operator==(const CursorPosition&) const = default;
};

class StatusLine {
 public:
  // The window is the screen's status window, once the screen is set up.
  explicit StatusLine(kit::Kit& kit, kit::Handle window = 0);
  void SetWindow(kit::Handle window) { window_ = window; }

  // Where the position display reads the active edit window's cursor
  // (nothing when there is none).
  void SetPositionSource(std::function<std::optional<CursorPosition>()> source) {
    position_ = std::move(source);
  }

  void SetStatusText(const char* text, int kind);
  void ShowCursorPosition(bool force);
  void CheckStatusTimeout();
  // A timed message is on the line and not yet due to go.
  bool TimedMessageShown() const { return deadline_ != 0; }

  bool MessageShown() const { return messageShown_; }
  const std::string& DefaultText() const { return defaultText_; }

 private:
  kit::Kit& kit_;
  kit::Handle window_;
  std::function<std::optional<CursorPosition>()> position_;
  std::string defaultText_ = std::string(61, ' ');
  bool messageShown_ = false;
  uint32_t deadline_ = 0;
  std::optional<CursorPosition> shownPosition_;
};

}  // namespace jov::ui
