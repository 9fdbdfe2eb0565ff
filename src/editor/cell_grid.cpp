/*
 * Stores an edit window's characters and colour classes in the cells of a kit window and offers
 * line and row operations on them. Open reserves the buffer at its full row limit, while rows_
 * says how many rows are in use, and Resize just moves that mark. An empty cell ends a line, so
 * LineLength and Line scan up to it and WriteRest fills gaps with blanks before writing.
 */
#include "editor/cell_grid.h"

#include <algorithm>

namespace jov::editor {

namespace {
// A grid wider than the line length's range: an internal error number,
// reported with the fatal-error text.
constexpr ErrorCode kBadGridWidth = 2331;
}  // namespace

uint8_t TextClassOf(WindowKind kind) {
  switch (kind) {
    case WindowKind::Immediate:
      return colour::kImmedText;
    case WindowKind::Help:
      return colour::kHelpText;
    case WindowKind::Variable:
      break;
  }
  return colour::kEditText;
}

ErrorCode CellGrid::Open(kit::Kit& kit, WindowKind kind, int rows, int columns) {
  Close();
  // The width is checked first because MaxEditLines divides by it; 78 columns allow 419 rows.
  if (columns < 1 || columns > kMaxGridColumns) return kBadGridWidth;
  if (rows < 1 || rows > MaxEditLines(columns)) return msg::kEditWindowFull;
  // Only the Immediate window keeps the rows it was opened with (it drops
  // its oldest lines instead of growing).
  const int limit = kind == WindowKind::Immediate ? rows : MaxEditLines(columns);
  const kit::Handle h = kit.OpenWindow(limit, columns, TextClassOf(kind));
  if (h <= 0) return msg::kInsufficientMemory;
  kit.SetViewport(h, rows, std::min(columns, kit::kScreenColumns - 2), 0, 0);
  // The members are set once the kit window exists, so a failed Open leaves the grid closed with
  // no rows.
  kit_ = &kit;
  window_ = h;
  kind_ = kind;
  rows_ = rows;
  columns_ = columns;
  rowLimit_ = limit;
  return kOk;
}

// May be called again or on a grid never opened: the handle test keeps a null kit_ from being
// used.
void CellGrid::Close() {
  if (window_ > 0) kit_->CloseWindow(window_);
  window_ = 0;
  rows_ = 0;
}

uint8_t CellGrid::Char(int row, int column) const {
  kit::CellContent cell;
  // A row past the end or a failed read counts as an empty cell, so line scans stop there.
  if (row >= rows_ || kit_->ReadCell(window_, row, column, cell) != 0) return 0;
  return cell.ch;
}

uint8_t CellGrid::Class(int row, int column) const {
  kit::CellContent cell;
  if (row >= rows_ || kit_->ReadCell(window_, row, column, cell) != 0) return TextClass();
  return cell.slot;
}

void CellGrid::SetChar(int row, int column, uint8_t ch) {
  if (row >= rows_) return;
  kit::CellContent cell;
  if (kit_->ReadCell(window_, row, column, cell) != 0) return;
  kit_->PutChar(window_, row, column, cell.slot, ch);
}

void CellGrid::SetClass(int row, int column, uint8_t cls) {
  if (row >= rows_) return;
  kit_->PaintAttribute(window_, row, column, cls, 1);
}

int CellGrid::LineLength(int row) const {
  int n = 0;
  while (n < columns_ && Char(row, n) != 0) ++n;
  return n;
}

LineChars CellGrid::Line(int row) const {
  LineChars line;
  while (line.length < columns_) {
    const uint8_t ch = Char(row, line.length);
    if (ch == 0) break;
    // The index stays inside the array because Open refuses more than kMaxGridColumns columns.
    line.chars[static_cast<size_t>(line.length++)] = static_cast<char>(ch);
  }
  return line;
}

void CellGrid::WriteChars(int row, int column, std::string_view text) {
  for (char ch : text) {
    if (column >= columns_) break;
    SetChar(row, column++, static_cast<uint8_t>(ch));
  }
}

void CellGrid::FillGap(int row, int column) {
  for (int c = LineLength(row); c < column; ++c) SetChar(row, c, ' ');
}

void CellGrid::WriteRest(int row, int column, std::string_view text) {
  if (!text.empty()) {
    FillGap(row, column);
    WriteChars(row, column, text);
  }
  // Writing "XY" at column 2 of "abcdef" leaves "abXY". Empty text skips the gap blanks and simply
  // cuts the row at column.
  ClearFrom(row, column + static_cast<int>(text.size()));
}

void CellGrid::ClearFrom(int row, int column) {
  if (row < 0 || row >= rows_) return;
  for (int c = std::max(column, 0); c < columns_; ++c) kit_->PutChar(window_, row, c, TextClass(), 0);
}

void CellGrid::ClearRows(int first, int count) {
  for (int r = std::max(first, 0); r < first + count && r < rows_; ++r) ClearFrom(r, 0);
}

void CellGrid::CopyRow(int from, int to) {
  kit::CellContent cell;
  for (int c = 0; c < columns_; ++c) {
    kit_->ReadCell(window_, from, c, cell);
    kit_->PutChar(window_, to, c, cell.slot, cell.ch);
  }
}

void CellGrid::InsertRows(int row, int count) {
  if (row < 0 || row >= rows_ || count <= 0) return;
  count = std::min(count, rows_ - row);
  // Copies from the bottom up so that no row is overwritten before it is read: inserting 2 rows at
  // row 3 of 10 copies row 7 to 9 first and row 3 to 5 last.
  for (int r = rows_ - 1; r >= row + count; --r) CopyRow(r - count, r);
  ClearRows(row, count);
}

void CellGrid::DeleteRows(int row, int count) {
  if (row < 0 || row >= rows_ || count <= 0) return;
  count = std::min(count, rows_ - row);
  // Runs top down for the same reason: deleting 2 rows at row 3 of 10 copies row 5 to 3 first, and
  // rows 8 and 9 are cleared.
  for (int r = row; r + count < rows_; ++r) CopyRow(r + count, r);
  ClearRows(rows_ - count, count);
}

ErrorCode CellGrid::Resize(int rows) {
  if (rows < 1 || rows > rowLimit_) return msg::kEditWindowFull;
  // Rows given up are blanked now, so that rows coming back into use later
  // are blank too.
  const int old = rows_;
  // ClearRows skips rows at or past rows_, so the larger count is kept while it runs. Going from
  // 20 to 15 clears rows 15 to 19; when growing, the count is negative and nothing is cleared.
  rows_ = std::max(old, rows);
  ClearRows(rows, old - rows);
  rows_ = rows;
  return kOk;
}

}  // namespace jov::editor
