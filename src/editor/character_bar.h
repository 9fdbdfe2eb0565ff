#pragma once
// The character bar: a strip at screen row 1 offering the calculator's
// characters that have no key. A click on one, or Paste Vexon Character
// (Alt+Ins, chosen with the keys), puts its text form at the cursor of the
// active window: the bar posts kInsertCharacterKey to that window and its
// key handler inserts InsertBuffer() with InsertText.

#include <cstdint>
#include <string>
#include <vector>

#include "editor/window_manager.h"
#include "translate/calc_chars.h"
#include "ui/user_interface.h"

namespace jov::editor {

// The key value of the insertion request.
constexpr uint16_t kInsertCharacterKey = 0xFD00;
// Internal error number: the bar's mouse region could not be made.
constexpr long kNoCharBarRegion = 153;

constexpr const char* kCharBarStatusText = "Esc=Cancel   Arrow=Next character   Enter=Paste character   F1=Help";

// One character of the bar: its label and where the label stands.
struct BarLabel {
  uint8_t code = 0;
  std::string label;
  uint8_t row = 0;
  uint8_t column = 0;  // on the bar: 0 and 79 are the scroll arrows
  uint8_t width = 0;
  bool Covers(int x) const { return x >= column - 1 && x <= column + width; }
};

// The bar's characters in order, laid out on rows of at most 76 columns.
std::vector<BarLabel> LayOutCharacterBar(const CharOptions& options);

class CharacterBar {
 public:
  CharacterBar(WindowManager& windows, ui::UserInterface& ui, const CharOptions& options);
  ~CharacterBar();
  CharacterBar(const CharacterBar&) = delete;
  CharacterBar& operator=(const CharacterBar&) = delete;

  // The layout and the bar's window; -301 when memory is short.
  [[nodiscard]] ErrorCode Build();
  // F7 and the View menu, and the start with ShowCharBar on.
  [[nodiscard]] ErrorCode Show(bool on);
  bool Shown() const { return shown_; }
  kit::Handle Window() const { return window_; }

  // An event of the bar's window from the main loop: a left press.
  void HandleEvent(const ui::InputEvent& event);
  // Alt+Ins: chooses a character with the keys and the mouse.
  void PasteVexonCharacter();

  // The text the insertion request inserts (a PackedText of one line).
  const std::string& InsertBuffer() const { return insertBuffer_; }
  int Selection() const { return selection_; }
  int TopRow() const { return top_; }
  const std::vector<BarLabel>& Labels() const { return labels_; }

 private:
  int RowCount() const { return labels_.empty() ? 0 : labels_.back().row + 1; }
  void ShowRow(int row);
  void ScrollBy(int d);
  // The character whose label covers column x on `row`; -1 when none.
  int LabelAt(int row, int x) const;
  // As LabelAt, or the row's last character when none covers x.
  int NearestOn(int row, int x) const;
  int FirstOn(int row) const;
  int LastOn(int row) const;
  void DrawChoice(int index, int slot);
  // Fills the insert buffer and posts the insertion request.
  void Insert(int index);
  // A left press at column x of the visible row; true when it inserted.
  bool Click(int x);

  WindowManager& windows_;
  ui::UserInterface& ui_;
  CharOptions options_;
  std::vector<BarLabel> labels_;
  kit::Handle window_ = 0;
  int region_ = 0;
  int top_ = 0;
  int selection_ = 0;
  bool shown_ = false;
  std::string insertBuffer_;
};

}  // namespace jov::editor
