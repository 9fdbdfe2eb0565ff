/*
 * Lays out a strip of character labels in a kit window, shows one of its rows at a time, and turns
 * a choice into a key request for the active window. Build must succeed first, as it creates the
 * labels and the window that the rest works on; Show then adds or removes the screen row and the
 * mouse region. Clicks from the main loop and the choosing loop of PasteVexonCharacter both end in
 * Insert, which stores the text and posts the request. The selection is kept between uses, so
 * choosing starts again at the last character chosen.
 */
#include "editor/character_bar.h"

#include <array>

#include "model/packed_text.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

// The calculator codes of the bar, in order (135 and 133 twice).
constexpr std::array<uint8_t, 51> kBarCodes = {
    171, 187, 141, 128, 135, 136, 132, 133, 131, 137, 138, 139, 140,
    223, 145, 155, 146, 147, 148, 149, 150, 181, 156, 135, 151, 133, 152,
    153, 248, 157, 154, 215, 247, 129, 130, 159, 176, 172, 177, 178, 188,
    189, 162, 163, 165, 134, 142, 144, 143, 158, 10};

constexpr int kBarColumns = 80;
constexpr int kLeftArrowColumn = 0;
constexpr int kRightArrowColumn = 79;
constexpr uint8_t kUpTriangle = 30;
constexpr uint8_t kDownTriangle = 31;
constexpr int kBarRow = 1;

std::string TextOf(uint8_t code, const CharOptions& options) {
  const TextPiece piece = CalcCharToText(code, options);
  return std::string(piece.bytes.data(), piece.length);
}

}  // namespace

// A character's label is its name if it has one, otherwise its text form.
std::vector<BarLabel> LayOutCharacterBar(const CharOptions& options) {
  std::vector<BarLabel> labels;
  int row = 0;
  int used = 0;  // columns of the row's text so far, written from column 1
  for (const uint8_t code : kBarCodes) {
    BarLabel l;
    l.code = code;
    const std::string_view name = CharacterName(code, options);
    l.label = name.empty() ? TextOf(code, options) : std::string(name);
    const int width = static_cast<int>(l.label.size());
    // With 70 columns used, a label of width 4 still fits and one of width 5 starts a new row. The
    // test on used keeps a label too wide for any row from leaving an empty row before it.
    if (used > 0 && used + width + 6 > kBarColumns) {
      ++row;
      used = 0;
    }
    l.row = static_cast<uint8_t>(row);
    // Two blank columns come before a label: the first stands at column 3, and if it is 3 wide the
    // next stands at column 8.
    l.column = static_cast<uint8_t>(1 + used + 2);
    l.width = static_cast<uint8_t>(width);
    used += 2 + width;
    labels.push_back(std::move(l));
  }
  return labels;
}

CharacterBar::CharacterBar(WindowManager& windows, ui::UserInterface& ui, const CharOptions& options)
    : windows_(windows), ui_(ui), options_(options) {}

CharacterBar::~CharacterBar() {
  if (region_ != 0) ui_.input.RemoveMouseRegion(region_);
  if (window_ > 0) ui_.kit.CloseWindow(window_);
}

ErrorCode CharacterBar::Build() {
  labels_ = LayOutCharacterBar(options_);
  window_ = ui_.kit.OpenWindow(RowCount(), kBarColumns, ui::slot::kEditWinText);
  if (window_ <= 0) {
    // Turns a negative handle into 0, the value Show tests for a window that was not made.
    window_ = 0;
    return msg::kInsufficientMemory;
  }
  // The arrows are drawn on each row because the view shows a single row, and they must be there
  // wherever it scrolls.
  for (int row = 0; row < RowCount(); ++row) {
    ui_.kit.PutChar(window_, row, kLeftArrowColumn, ui::slot::kWinTitleSelect, kUpTriangle);
    ui_.kit.PutChar(window_, row, kRightArrowColumn, ui::slot::kWinTitleSelect, kDownTriangle);
  }
  for (const BarLabel& l : labels_) ui_.kit.WriteText(window_, l.row, l.column, -1, l.label);
  ui_.kit.MoveWindow(window_, kBarRow, 0);
  ShowRow(0);
  return kOk;
}

ErrorCode CharacterBar::Show(bool on) {
  if (window_ == 0) return msg::kInsufficientMemory;
  if (!on) {
    if (region_ != 0) ui_.input.RemoveMouseRegion(region_);
    region_ = 0;
    ui_.kit.ShowWindow(window_, false);
    shown_ = false;
    return windows_.SetCharBarRow(false);
  }
  // Room on the screen is secured first; when it is refused, the bar's window and region are
  // untouched.
  if (const ErrorCode room = windows_.SetCharBarRow(true); room != kOk) return room;
  ui_.kit.ShowWindow(window_, true);
  // The test on region_ keeps a second Show(true) from adding another region.
  if (region_ == 0) region_ = ui_.input.AddMouseRegion(window_, kBarRow, 0, kBarRow, kBarColumns - 1);
  if (region_ == 0) {
    // Without its mouse region the bar is hidden again and its screen row given back, and shown_
    // is not set.
    ui_.kit.ShowWindow(window_, false);
    (void)windows_.SetCharBarRow(false);
    ui_.messages.Report(ui_.messages.FormatMessageInt(msg::kFatalError, kNoCharBarRegion));
    return msg::kFatalError;
  }
  shown_ = true;
  // The bar went on top of the windows: the active one keeps the keys.
  windows_.ActivateWindow(windows_.Active());
  return kOk;
}

void CharacterBar::ShowRow(int row) {
  top_ = row;
  ui_.kit.SetViewport(window_, 1, kBarColumns, top_, 0);
}

void CharacterBar::ScrollBy(int d) {
  const int rows = RowCount();
  // Adding rows keeps the value from going negative: scrolling up from row 0 of 3 gives (0 - 1 +
  // 3) % 3 = 2.
  ShowRow((top_ + d + rows) % rows);
}

int CharacterBar::LabelAt(int row, int x) const {
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].row == row && labels_[i].Covers(x)) return static_cast<int>(i);
  }
  return -1;
}

int CharacterBar::NearestOn(int row, int x) const {
  const int at = LabelAt(row, x);
  return at >= 0 ? at : LastOn(row);
}

int CharacterBar::FirstOn(int row) const {
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].row == row) return static_cast<int>(i);
  }
  // Index 0 is a fallback for a row without labels; it is a valid index as long as the bar has any
  // label.
  return 0;
}

int CharacterBar::LastOn(int row) const {
  int last = 0;
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].row == row) last = static_cast<int>(i);
  }
  return last;
}

void CharacterBar::DrawChoice(int index, int slot) {
  const BarLabel& l = labels_[static_cast<size_t>(index)];
  // Paints the label and one blank on each side, the same span that Covers accepts. Labels stand
  // two columns apart, so neighbouring spans touch but do not overlap.
  ui_.kit.PaintAttribute(window_, l.row, l.column - 1, slot, l.width + 2);
}

void CharacterBar::Insert(int index) {
  selection_ = index;
  PackedText text;
  if (text.AppendLine(TextOf(labels_[static_cast<size_t>(index)].code, options_)) != kOk) {
    ui_.messages.Report(msg::kInsufficientMemory);
    return;
  }
  // The posted event carries a key value and no text, so the buffer has to be filled before it is
  // posted. If AppendLine fails, the buffer keeps its earlier text and no event is sent.
  insertBuffer_ = std::string(text.Bytes());
  ui_.input.PostEvent(windows_.Active().edit.grid.Window(), ui::ev::kKey, kInsertCharacterKey, 0, 0, 0);
}

// The result tells the choosing loop whether to end: scrolling and a miss return false, so the
// choice goes on.
bool CharacterBar::Click(int x) {
  if (x == kLeftArrowColumn) {
    ScrollBy(-1);
    return false;
  }
  if (x == kRightArrowColumn) {
    ScrollBy(1);
    return false;
  }
  const int at = LabelAt(top_, x);
  if (at < 0) {
    ui_.tones.SignalTone(ui::kErrorTone);
    return false;
  }
  Insert(at);
  return true;
}

void CharacterBar::HandleEvent(const ui::InputEvent& event) {
  if (event.code == ui::ev::kLeftDown) (void)Click(event.param2);
}

void CharacterBar::PasteVexonCharacter() {
  // A hidden bar is shown just for the choice and hidden again on the way out, also when the mouse
  // cannot be captured.
  const bool temporary = !shown_;
  if (temporary && Show(true) != kOk) return;
  if (ui_.input.CaptureMouse(window_) != 0) {
    ui_.messages.Report(msg::kInsufficientMemory);
    if (temporary) (void)Show(false);
    return;
  }
  // The previous focus and selected window are kept here and given back after the loop.
  const int previousFocus = ui_.input.SetFocusWindow(window_);
  const kit::Handle previousSelected = ui_.kit.SelectWindow(window_);
  ui_.kit.CursorOn(window_, true);
  ui_.status.SetStatusText(kCharBarStatusText, ui::kStatusMessage);
  const int count = static_cast<int>(labels_.size());
  const int rows = RowCount();
  int drawn = -1;
  for (bool done = false; !done;) {
    // Redraws just when the choice has moved; starting drawn at -1 forces the first drawing and
    // skips clearing an old highlight.
    if (selection_ != drawn) {
      if (drawn >= 0) DrawChoice(drawn, ui::slot::kEditWinText);
      const BarLabel& chosen = labels_[static_cast<size_t>(selection_)];
      ShowRow(chosen.row);
      DrawChoice(selection_, ui::slot::kEditWinSelect);
      ui_.kit.SetCursor(window_, chosen.row, chosen.column - 1);
      drawn = selection_;
    }
    ui::InputEvent e;
    if (ui_.input.GetEvent(window_, &e) == ui::ev::kNoEvent) continue;
    const BarLabel& current = labels_[static_cast<size_t>(selection_)];
    // Up and Down aim from the label's middle: a label at column 3 with width 4 gives column 5,
    // and the label covering that column on the next row is taken.
    const int middle = current.column + current.width / 2;
    if (e.code == ui::ev::kLeftDown) {
      const int x = e.param2;
      if (x == kLeftArrowColumn || x == kRightArrowColumn) {
        (void)Click(x);  // scrolls
        // If scrolling has left the chosen character's row, the choice follows to the visible one.
        // With a single row the scroll wraps onto itself and the choice stays.
        if (current.row != top_) selection_ = NearestOn(top_, current.column);
      } else {
        done = Click(x);
      }
      continue;
    }
    if (e.code != ui::ev::kKey) continue;
    switch (static_cast<uint16_t>(e.param1)) {
      case keys::kRight:
      case keys::kTab:
        selection_ = (selection_ + 1) % count;
        break;
      case keys::kLeft:
      case keys::kShiftTab:
        // Adding count before the remainder lets Left on the first character wrap to the last one.
        selection_ = (selection_ + count - 1) % count;
        break;
      case keys::kHome:
        selection_ = FirstOn(current.row);
        break;
      case keys::kEnd:
        selection_ = LastOn(current.row);
        break;
      case keys::kCtrlHome:
        selection_ = 0;
        break;
      case keys::kCtrlEnd:
        selection_ = count - 1;
        break;
      case keys::kUp:
      case keys::kPgUp:
        selection_ = NearestOn((current.row + rows - 1) % rows, middle);
        break;
      case keys::kDown:
      case keys::kPgDn:
        selection_ = NearestOn((current.row + 1) % rows, middle);
        break;
      case keys::kEnter:
        Insert(selection_);
        done = true;
        break;
      case keys::kEsc:
        done = true;
        break;
      default:
        ui_.tones.SignalTone(ui::kErrorTone);
        break;
    }
  }
  DrawChoice(selection_, ui::slot::kEditWinText);
  ui_.kit.CursorOn(window_, false);
  // Selection, focus and mouse are given back before a temporary bar loses its window and region.
  ui_.kit.SelectWindow(previousSelected);
  ui_.input.SetFocusWindow(previousFocus);
  ui_.input.ReleaseMouse();
  if (temporary) (void)Show(false);
  ui_.status.SetStatusText(nullptr, ui::kStatusRestore);
}

}  // namespace jov::editor
