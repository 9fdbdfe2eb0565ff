#pragma once
// The physical screen: its rows and text mode, the cursor shapes of the
// two typing modes, the colour items and the built-in colour sets, the
// hand-over of the terminal to child programs, and the framed box that
// message boxes, dialogs and the help window open.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "kit/kit.h"
#include "ui/events.h"

namespace jov::ui {

// Colour slots: 1 to 17 are the colour items in settings order.
namespace slot {
constexpr int kEditWinText = 1;
constexpr int kEditWinSelect = 2;
constexpr int kEditWinComment = 3;
constexpr int kWinFrame = 4;
constexpr int kWinTitle = 5;
constexpr int kWinTitleSelect = 6;
constexpr int kSystemText = 7;
constexpr int kSystemSelect = 8;
constexpr int kShortCutKey = 9;
constexpr int kShortCutKeySelect = 10;
constexpr int kShadow = 11;
constexpr int kImmedWinText = 12;
constexpr int kImmedWinSelect = 13;
constexpr int kHelpWinText = 14;
constexpr int kHelpWinSelect = 15;
constexpr int kHelpWinLink = 16;
constexpr int kHelpWinBold = 17;
constexpr int kBoxText = 18;      // SystemText of the active set, kept under set 4
constexpr int kBoxShortCut = 19;  // ShortCutKey of the active set, kept under set 4
}  // namespace slot

constexpr int kColourItems = 17;
constexpr int kColourSets = 4;
constexpr int kBlankColourSet = 4;
// The screen has 25 rows, or with HighRes as many as the terminal has, up
// to kMaximumRows; a shorter terminal gets the kit's notice instead.
constexpr int kScreenRows = 25;
constexpr int kMaximumRows = 200;

class Screen {
 public:
  Screen(kit::Kit& kit, Input& input, SettingsTable& settings);

  // Screen set-up at start-up: rows and mode, the status-line window, the
  // blank colour set, input. Returns 0 or a kit code.
  [[nodiscard]] int SetUp(bool highRes);
  int ScreenRows() const { return rows_; }
  kit::Handle StatusWindow() const { return statusWindow_; }
  int Adapter() const { return adapter_; }

  [[nodiscard]] int ApplyColourSet(int set);
  // The colour table: item 1 to 17, set 0 (Custom) to 3.
  uint8_t ColourCell(int item, int set) const;

  // Around a DOS shell or the Kermit shell.
  void ShellScreenReset();
  void ShellScreenRestore();

  // A framed box window in slot 18, not yet shown; a handle or a kit code.
  [[nodiscard]] kit::Handle OpenBox(int rows, int columns, std::string_view title, int placement);

  // The cursor shape of typing mode 0 (replace) or 1 (insert).
  void SetTypingMode(int mode);

  // Called after the screen changed rows (the terminal was resized).
  void AddLayoutListener(std::function<void(int rows)> listener) { listeners_.push_back(std::move(listener)); }
  void FollowResize(int terminalRows, int terminalColumns);

 private:
  int RowsFor(int terminalRows) const;
  void SetMode();

  kit::Kit& kit_;
  Input& input_;
  SettingsTable& settings_;
  kit::Handle statusWindow_ = 0;
  int rows_ = 25;
  int adapter_ = kit::kAdapterVga;
  bool highRes_ = false;
  int baseLine_ = 7;
  int typingMode_ = 1;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace jov::ui
