#include "platform/console/frame_writer.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <algorithm>
#include <array>

#include "platform/codepage437.h"

namespace jov::console {

namespace {

// PC colour numbers to the terminal's ANSI order.
constexpr std::array<int16_t, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
// Blanks erased rather than written from this many on.
constexpr int kEraseRun = 8;

std::string Param(const std::string& format, int a) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), a);
  return s != nullptr ? s : "";
}

std::string Param(const std::string& format, int a, int b) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), a, b);
  return s != nullptr ? s : "";
}

// A character in its own background colour (a shadow) cannot be seen: a
// blank shows the same and lets runs of blanks be erased.
bool LooksBlank(const ScreenCell& cell) {
  return cell.ch == 0 || cell.ch == ' ' || (cell.attr & 0x0F) == (cell.attr >> 4);
}

const std::string& Shortest(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return b.size() < a.size() ? b : a;
}

}  // namespace

FrameWriter::FrameWriter(TerminalStrings strings, CellGlyph glyph)
    : strings_(std::move(strings)), glyph_(std::move(glyph)) {}

FrameWriter::Pen FrameWriter::PenFor(uint8_t attr) const {
  Pen pen;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  if (strings_.colours < 8) {
    // Monochrome: light backgrounds are shown reversed, bright text bold.
    pen.reverse = bg >= 7 && bg != 8;
    pen.bold = fg >= 8;
    return pen;
  }
  pen.foreground = kAnsiOfPc[static_cast<size_t>(fg & 7)];
  pen.background = kAnsiOfPc[static_cast<size_t>(bg & 7)];
  if (strings_.colours >= 16) {
    if (fg & 8) pen.foreground = static_cast<int16_t>(pen.foreground + 8);
    if (bg & 8) pen.background = static_cast<int16_t>(pen.background + 8);
  } else {
    pen.bold = (fg & 8) != 0;  // eight colours: bright text is bold text
  }
  return pen;
}

void FrameWriter::SetPen(std::string& out, const Pen& pen) {
  if (penKnown_ && pen == pen_) return;
  // Bold and reverse end only with everything else.
  if (!penKnown_ || (pen_.bold && !pen.bold) || (pen_.reverse && !pen.reverse)) {
    out += strings_.normal;
    pen_ = Pen{};
    penKnown_ = true;
  }
  if (pen.bold && !pen_.bold) out += strings_.bold;
  if (pen.reverse && !pen_.reverse) out += strings_.reverse;
  if (pen.foreground >= 0 && pen.foreground != pen_.foreground) out += Param(strings_.foreground, pen.foreground);
  if (pen.background >= 0 && pen.background != pen_.background) out += Param(strings_.background, pen.background);
  pen_ = pen;
}

void FrameWriter::AppendGlyph(std::string& out, const ScreenCell& cell) const {
  if (LooksBlank(cell)) {
    out.push_back(' ');
    return;
  }
  const std::u32string_view special = glyph_ ? glyph_(cell.ch) : std::u32string_view();
  if (special.empty()) {
    platform::AppendUtf8(out, platform::Cp437ToUnicode(cell.ch));
  } else {
    for (char32_t c : special) platform::AppendUtf8(out, c);
  }
}

void FrameWriter::MoveTo(std::string& out, const Frame& frame, int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  std::string move = Param(strings_.moveTo, row, column);
  if (cursorRow_ == row && cursorColumn_ >= 0) {
    move = Shortest(move, Param(strings_.moveToColumn, column));
    if (column == 0) move = Shortest(move, strings_.carriageReturn);
    if (column > cursorColumn_) {
      move = Shortest(move, column - cursorColumn_ == 1 ? Shortest(Param(strings_.right, 1), strings_.rightOne)
                                                        : Param(strings_.right, column - cursorColumn_));
      // The cells on the way, in the colours set, are as short.
      std::string over;
      bool same = penKnown_;
      for (int c = cursorColumn_; same && c < column; ++c) {
        same = PenFor(frame.At(row, c).attr) == pen_;
        AppendGlyph(over, frame.At(row, c));
      }
      if (same) move = Shortest(move, over);
    }
  } else if (cursorColumn_ == column && cursorRow_ >= 0) {
    move = Shortest(move, Param(strings_.moveToRow, row));
  }
  out += move;
  cursorRow_ = row;
  cursorColumn_ = column;
}

bool FrameWriter::Shown(const Frame& frame, int row, int column) const {
  if (rowUnknown_[static_cast<size_t>(row)]) return false;
  const ScreenCell& want = frame.At(row, column);
  const ScreenCell& shown = shown_.At(row, column);
  if (want == shown) return true;
  // Blanks look alike in any text colour.
  if (!LooksBlank(want) || !LooksBlank(shown)) return false;
  const Pen a = PenFor(want.attr);
  const Pen b = PenFor(shown.attr);
  return a.background == b.background && a.reverse == b.reverse;
}

int FrameWriter::BlankRun(const Frame& frame, int row, int column, int columns, int& unshown) const {
  const Pen pen = PenFor(frame.At(row, column).attr);
  int end = column;
  unshown = 0;
  while (end < columns && LooksBlank(frame.At(row, end)) &&
         PenFor(frame.At(row, end).attr).background == pen.background) {
    unshown += !Shown(frame, row, end);
    ++end;
  }
  return end - column;
}

namespace {

bool RowsEqual(const Frame& a, int rowA, const Frame& b, int rowB) {
  const auto at = a.cells.begin() + static_cast<std::ptrdiff_t>(rowA * a.columns);
  const auto bt = b.cells.begin() + static_cast<std::ptrdiff_t>(rowB * b.columns);
  return std::equal(at, at + a.columns, bt);
}

}  // namespace

// Rows that the terminal shows `shift` rows higher (a line was inserted
// above them) or lower (one was deleted) are moved by scrolling a region
// with inserted or deleted lines; the rows it blanks are written after.
void FrameWriter::MoveRows(std::string& out, const Frame& frame, int rows) {
  constexpr int kMaxShift = 3;
  constexpr int kWorthMoving = 3;  // rows that need no writing
  if (strings_.scrollRegion.empty() || strings_.moveTo.empty()) return;
  int bestShift = 0;
  int bestFirst = 0;
  int bestLast = 0;
  int bestGain = kWorthMoving - 1;
  for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
    if (shift == 0) continue;
    const int lo = std::max(0, shift);
    const int hi = std::min(rows - 1, rows - 1 + shift);
    int first = -1;
    int gain = 0;
    for (int r = lo; r <= hi + 1; ++r) {
      if (r <= hi && RowsEqual(frame, r, shown_, r - shift)) {
        if (first < 0) {
          first = r;
          gain = 0;
        }
        gain += !RowsEqual(frame, r, shown_, r);
        continue;
      }
      if (first >= 0 && gain > bestGain) {
        bestShift = shift;
        bestFirst = first;
        bestLast = r - 1;
        bestGain = gain;
      }
      first = -1;
    }
  }
  if (bestShift == 0) return;
  const int n = std::abs(bestShift);
  // The region holds the rows before and after the move.
  const int top = bestShift > 0 ? bestFirst - n : bestFirst;
  const int bottom = bestShift > 0 ? bestLast : bestLast + n;
  const std::string& many = bestShift > 0 ? strings_.insertLines : strings_.deleteLines;
  const std::string& one = bestShift > 0 ? strings_.insertLine : strings_.deleteLine;
  const std::string lines = n == 1 ? Shortest(Param(many, 1), one) : Param(many, n);
  if (lines.empty()) return;
  out += Param(strings_.scrollRegion, top, bottom);
  out += Param(strings_.moveTo, top, 0);
  out += lines;
  out += Param(strings_.scrollRegion, 0, terminalRows_ - 1);
  cursorRow_ = cursorColumn_ = -1;  // setting the region moves the cursor
  const auto rowAt = [&](int r) { return shown_.cells.begin() + static_cast<std::ptrdiff_t>(r * shown_.columns); };
  if (bestShift > 0) {
    for (int r = bottom; r >= top + n; --r) std::copy(rowAt(r - n), rowAt(r - n + 1), rowAt(r));
    for (int r = top; r < top + n; ++r) rowUnknown_[static_cast<size_t>(r)] = true;
  } else {
    for (int r = top; r <= bottom - n; ++r) std::copy(rowAt(r + n), rowAt(r + n + 1), rowAt(r));
    for (int r = bottom - n + 1; r <= bottom; ++r) rowUnknown_[static_cast<size_t>(r)] = true;
  }
}

std::string FrameWriter::Write(const Frame& frame, int rows, int columns) {
  std::string out;
  const bool all = !known_ || shown_.rows != frame.rows || shown_.columns != frame.columns;
  if (all) {
    shown_.Resize(frame.rows, frame.columns);
    penKnown_ = false;
    SetPen(out, Pen{});
    out += strings_.clearScreen;
    cursorRow_ = strings_.clearScreen.empty() ? -1 : 0;
    cursorColumn_ = cursorRow_;
    cursorVisible_ = -1;
  }
  known_ = true;
  terminalRows_ = rows;
  rows = std::min(frame.rows, rows);
  columns = std::min(frame.columns, columns);
  rowUnknown_.assign(static_cast<size_t>(frame.rows), false);
  if (!all) MoveRows(out, frame, rows);
  // Erasing takes the background colour only where the terminal says so;
  // reversed blanks are never erased.
  const bool canErase = strings_.erasesInColour && strings_.colours >= 8;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns;) {
      const ScreenCell& cell = frame.At(r, c);
      if (!all && Shown(frame, r, c)) {
        shown_.At(r, c) = cell;
        ++c;
        continue;
      }
      if (r == rows - 1 && c == columns - 1 && strings_.autoMargins && !strings_.lateWrap) {
        // Writing the last cell would scroll the screen up.
        shown_.At(r, c) = cell;
        break;
      }
      MoveTo(out, frame, r, c);
      SetPen(out, PenFor(cell.attr));
      int unshown = 0;
      const int run = canErase && LooksBlank(cell) ? BlankRun(frame, r, c, columns, unshown) : 0;
      const bool toLineEnd = c + run == columns && !strings_.clearToLineEnd.empty();
      if (unshown >= kEraseRun && (toLineEnd || !strings_.eraseCharacters.empty())) {
        // The cursor stays where the erasing starts.
        out += toLineEnd ? strings_.clearToLineEnd : Param(strings_.eraseCharacters, run);
        for (int k = 0; k < run; ++k) shown_.At(r, c + k) = frame.At(r, c + k);
        c += run;
        continue;
      }
      AppendGlyph(out, cell);
      shown_.At(r, c) = cell;
      ++c;
      // After the last column the terminal may or may not have wrapped.
      if (++cursorColumn_ >= columns) cursorRow_ = cursorColumn_ = -1;
    }
  }
  const bool cursorShown = frame.cursorVisible && frame.cursorRow < rows && frame.cursorColumn < columns;
  if (cursorShown) MoveTo(out, frame, frame.cursorRow, frame.cursorColumn);
  if (static_cast<int>(cursorShown) != cursorVisible_) {
    out += cursorShown ? strings_.cursorShown : strings_.cursorHidden;
    cursorVisible_ = cursorShown;
  }
  return out;
}

}  // namespace jov::console
