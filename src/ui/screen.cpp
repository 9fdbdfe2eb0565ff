/*
 * Keeps the row count, text mode, cursor shape and colour slots in step with the terminal and the
 * settings. SetUp must come first: it reads the adapter, opens the status window and installs the
 * resize handler, which later calls FollowResize. One row rule and one mode call serve start-up,
 * resizing and the return from a shell, and the status window then goes back to the last row.
 * OpenBox places boxes by the current row count.
 */
#include "ui/screen.h"

#include <algorithm>

namespace jov::ui {

namespace {

// Night and B&W; Day is the settings' (the custom set starts as its copy),
// Custom lives in the settings too.
constexpr std::array<std::array<uint8_t, 2>, kColourItems> kNightAndMono = {{
    {0x1F, 0x0F},  // EditWinText
    {0x71, 0x70},  // EditWinSelect
    {0x1E, 0x07},  // EditWinComment
    {0x33, 0x07},  // WinFrame
    {0x31, 0x07},  // WinTitle
    {0x71, 0x70},  // WinTitleSelect
    {0x70, 0x70},  // SystemText
    {0x30, 0x07},  // SystemSelect
    {0x74, 0x07},  // ShortCutKey
    {0x34, 0x70},  // ShortCutKeySelect
    {0x00, 0x00},  // Shadow
    {0x17, 0x07},  // ImmedWinText
    {0x71, 0x70},  // ImmedWinSelect
    {0x07, 0x07},  // HelpWinText
    {0x70, 0x70},  // HelpWinSelect
    {0x0B, 0x0F},  // HelpWinLink
    {0x0F, 0x0F},  // HelpWinBold
}};

}  // namespace

Screen::Screen(kit::Kit& kit, Input& input, SettingsTable& settings)
    : kit_(kit), input_(input), settings_(settings) {}

int Screen::RowsFor(int terminalRows) const {
  // Below 25 rows the screen keeps its 25 and the kit asks for a larger
  // terminal until it gets one.
  if (!highRes_ || adapter_ == kit::kAdapterMono) return kScreenRows;
  // A terminal of 20 rows gives 25, one of 50 gives 50 and one of 300 gives 200.
  return std::clamp(terminalRows, kScreenRows, kMaximumRows);
}

void Screen::SetMode() {
  int mode = adapter_ == kit::kAdapterMono ? kit::kModeMono : kit::kModeColour;
  if (rows_ > 25) mode = kit::kModeManyLines;
  kit_.SetVideoMode(mode, rows_);
}

int Screen::SetUp(bool highRes) {
  highRes_ = highRes;
  adapter_ = kit_.AdapterType();
  baseLine_ = adapter_ == kit::kAdapterMono ? 12 : 7;
  // RowsFor reads highRes_ and adapter_, so both must be set before this call.
  rows_ = RowsFor(kit_.TerminalRows());
  SetMode();
  typingMode_ = settings_.IsOn(SettingId::InsertReplace) ? 1 : 0;
  SetTypingMode(typingMode_);
  statusWindow_ = kit_.OpenWindow(1, kit::kScreenColumns, slot::kSystemText);
  if (statusWindow_ < 1) return statusWindow_;
  (void)ApplyColourSet(kBlankColourSet);  // a set the screen has
  kit_.MoveWindow(statusWindow_, rows_ - 1, 0);
  input_.InitInput(rows_);
  input_.SetResizeHandler([this](int r, int c) { FollowResize(r, c); });
  return 0;
}

uint8_t Screen::ColourCell(int item, int set) const {
  if (item < 1 || item > kColourItems || set < 0 || set >= kColourSets) return 0;
  const auto i = static_cast<size_t>(item - 1);
  switch (set) {
    case kColourSetCustom:
      return settings_.CustomColour(item);
    case kColourSetDay:
      return DayColours()[i];
    default:
      // Night is column 0 and B&W column 1; the rows follow the item numbers less one.
      return kNightAndMono[i][static_cast<size_t>(set - kColourSetNight)];
  }
}

int Screen::ApplyColourSet(int set) {
  if (set < 0 || set > kBlankColourSet) return kit::kBadArgument;
  const int active = std::clamp<int>(settings_.ColorSet(), 0, kColourSets - 1);
  // Under the blank set the items go to 0x00, but the two box slots take their colours from the
  // active set, so message boxes stay readable.
  const int chosen = set == kBlankColourSet ? active : set;
  for (int i = 1; i <= kColourItems; ++i) {
    if (set == kColourSetCustom && settings_.ColourItem(i) == kColourUnset) {
      // Not given in JOV.INI: the custom set takes the colour the active
      // set gave it, and so does the setting.
      const uint8_t inherited = ColourCell(i, active);
      // Has to be stored before the SetSlot below, which reads the custom colour back.
      settings_.SetCustomColour(i, inherited);
      settings_.SetValue(SettingsTable::ColourItemId(i), inherited);
    }
    kit_.SetSlot(i, set == kBlankColourSet ? 0x00 : ColourCell(i, set));
  }
  kit_.SetSlot(slot::kBoxText, ColourCell(slot::kSystemText, chosen));
  kit_.SetSlot(slot::kBoxShortCut, ColourCell(slot::kShortCutKey, chosen));
  kit_.RedrawScreen();
  kit_.SetPointerRowRange(0, rows_ - 1);
  // Blanking leaves the setting alone, so the active set is still known afterwards.
  if (set != kBlankColourSet) settings_.SetValue(SettingId::ColorSet, static_cast<int16_t>(set));
  return 0;
}

void Screen::SetTypingMode(int mode) {
  typingMode_ = mode;
  // Mode 0 (replace): base - 3 to base; mode 1 (insert): base - 1 to base.
  kit_.CursorShape(mode == 0 ? baseLine_ - 3 : baseLine_ - 1, baseLine_);
}

void Screen::ShellScreenReset() {
  kit_.SetVideoMode(adapter_ == kit::kAdapterMono ? kit::kModeMono : kit::kModeColour, 25);
  kit_.HandOverTerminal();
}

void Screen::ShellScreenRestore() {
  kit_.TakeBackTerminal();
  // The terminal may have changed size in the meantime, so its rows are counted again once it is
  // back.
  rows_ = RowsFor(kit_.TerminalRows());
  SetMode();
  kit_.MoveWindow(statusWindow_, rows_ - 1, 0);
  kit_.Invalidate();
  kit_.RedrawScreen();
  SetTypingMode(typingMode_);
  input_.InitInput(rows_);
}

void Screen::FollowResize(int terminalRows, int /*terminalColumns*/) {
  const int rows = RowsFor(terminalRows);
  kit_.Invalidate();
  if (rows == rows_) return;
  rows_ = rows;
  SetMode();
  kit_.MoveWindow(statusWindow_, rows_ - 1, 0);
  input_.SetRows(rows_);
  // Listeners run last, when the mode, the status window and the input already use the new rows.
  for (const auto& listener : listeners_) listener(rows_);
}

kit::Handle Screen::OpenBox(int rows, int columns, std::string_view title, int placement) {
  const kit::Handle h = kit_.OpenWindow(rows, columns, slot::kBoxText);
  if (h < 1) return h;
  int top = (rows_ - rows) / 2;
  // Only boxes under 10 rows are placed off centre. On 25 rows a 5-row box has its top at 10, or
  // at 5 for -1 and 14 for 1; one of 9 rows still fits, at 1 or 14.
  if (rows < 10 && placement == -1) top = rows_ / 2 - rows - 2;
  if (rows < 10 && placement == 1) top = rows_ / 2 + 2;
  const int left = (kit::kScreenColumns - columns) / 2;
  int status = kit_.SetViewport(h, rows, columns, 0, 0);
  if (status == 0) status = kit_.MoveWindow(h, top, left);
  if (status == 0) status = kit_.SetFrame(h, slot::kBoxText, kit::kSingleFrame);
  if (status == 0 && !title.empty()) status = kit_.SetTitle(h, slot::kBoxText, title, kit::TitlePlace::Centre);
  if (status == 0) status = kit_.SetShadow(h, slot::kShadow);
  if (status == 0) status = kit_.CursorOn(h, true);
  // A failed step skips the rest, and the half-built window is closed here, so the caller has only
  // the code to deal with.
  if (status < 0) {
    kit_.CloseWindow(h);
    return status;
  }
  return h;
}

}  // namespace jov::ui
