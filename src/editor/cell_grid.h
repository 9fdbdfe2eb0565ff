#pragma once
// The cells of one edit window: a grid as wide as the line length, each
// cell a character (0: empty) and a colour class (a palette slot). The
// cells live in the kit window that shows them, so the screen and the
// editor share one copy; the view of that window is the part on screen.
//
// A line is a run of characters from column 0 followed by empty cells up
// to the last column. The grid's row count can grow up to MaxEditLines
// (the kit buffer is opened that tall once, so growing never moves the
// window); the Immediate window's grid keeps the rows it was opened with.

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/kit.h"
#include "status/messages.h"
#include "ui/screen.h"

namespace jov::editor {

enum class WindowKind : int16_t { Variable = 0, Immediate = 1, Help = 2 };

// Colour classes of the cells: the colour items' slots, and the two slots
// a selection sets to the selection colour of its window kind.
namespace colour {
constexpr uint8_t kEditText = ui::slot::kEditWinText;
constexpr uint8_t kEditSelect = ui::slot::kEditWinSelect;
constexpr uint8_t kEditComment = ui::slot::kEditWinComment;
constexpr uint8_t kImmedText = ui::slot::kImmedWinText;
constexpr uint8_t kImmedSelect = ui::slot::kImmedWinSelect;
constexpr uint8_t kHelpText = ui::slot::kHelpWinText;
constexpr uint8_t kHelpSelect = ui::slot::kHelpWinSelect;
constexpr uint8_t kHelpLink = ui::slot::kHelpWinLink;
constexpr uint8_t kHelpBold = ui::slot::kHelpWinBold;
constexpr uint8_t kSelectedMarked = 20;  // selected comment, or selected help link
constexpr uint8_t kSelectedBold = 21;    // selected bold help text
}  // namespace colour

// The text class of a window kind: 1, 12 or 14.
uint8_t TextClassOf(WindowKind kind);

// Rows an edit window may have: the whole grid stays within one 64 KB
// block of character and colour bytes.
constexpr int MaxEditLines(int columns) { return 32756 / columns; }

constexpr int kMaxGridColumns = 132;

// The characters of one line, up to its first empty cell.
struct LineChars {
  std::array<char, kMaxGridColumns> chars{};
  int length = 0;
  std::string_view View() const { return {chars.data(), static_cast<size_t>(length)}; }
};

class CellGrid {
 public:
  CellGrid() = default;
  ~CellGrid() { Close(); }
  CellGrid(const CellGrid&) = delete;
  CellGrid& operator=(const CellGrid&) = delete;

  // Opens the kit window with `rows` blank rows of `columns` cells (78 to
  // 132). -301 when the kit has no memory for it, -500 when `rows` is
  // beyond MaxEditLines.
  [[nodiscard]] ErrorCode Open(kit::Kit& kit, WindowKind kind, int rows, int columns);
  void Close();

  kit::Kit& Kit() const { return *kit_; }
  kit::Handle Window() const { return window_; }
  uint8_t TextClass() const { return TextClassOf(kind_); }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  uint8_t Char(int row, int column) const;
  uint8_t Class(int row, int column) const;
  void SetChar(int row, int column, uint8_t ch);  // keeps the cell's class
  void SetClass(int row, int column, uint8_t cls);

  // Characters up to the first empty cell.
  int LineLength(int row) const;
  LineChars Line(int row) const;
  // Characters only, from `column` on, cut at the end of the row.
  void WriteChars(int row, int column, std::string_view text);
  // Blanks from the end of the row's text up to `column`, so that text
  // written there keeps the line a single run.
  void FillGap(int row, int column);
  // Writes `text` at (row, column), after FillGap, and clears the rest.
  void WriteRest(int row, int column, std::string_view text);
  // Blank cells (character 0 in the text class) from `column` to the end.
  void ClearFrom(int row, int column);
  void ClearRows(int first, int count);
  // Opens `count` blank rows at `row`; the rows pushed past the end are lost.
  void InsertRows(int row, int count);
  // Removes `count` rows at `row`; blank rows come in at the end.
  void DeleteRows(int row, int count);
  // Sets the row count, keeping the rows that remain; rows that come into
  // use are blank. At most MaxEditLines, or for the Immediate window the
  // rows it was opened with; -500 beyond.
  [[nodiscard]] ErrorCode Resize(int rows);

 private:
  void CopyRow(int from, int to);

  kit::Kit* kit_ = nullptr;
  kit::Handle window_ = 0;
  WindowKind kind_ = WindowKind::Variable;
  int rows_ = 0;
  int columns_ = 0;
  int rowLimit_ = 0;
};

}  // namespace jov::editor
