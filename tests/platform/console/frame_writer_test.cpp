/*
 * Proves that the bytes FrameWriter produces make a terminal show the intended frame. A writer is
 * given terminal strings and a series of frames, its output is fed to a libvterm emulator, and
 * every cell and the visible cursor are compared with the frame. Writer and emulator both carry
 * state from one frame to the next, so no output may be skipped or fed out of order. Further tests
 * look at the bytes themselves, to hold the output to the least that is needed.
 */
#include "platform/console/frame_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include "platform/codepage437.h"

namespace jov::console {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// xterm's strings, as its terminal description gives them.
TerminalStrings Xterm(int colours, bool erasesInColour) {
  TerminalStrings t;
  t.normal = "\x1b(B\x1b[m";
  t.bold = "\x1b[1m";
  t.reverse = "\x1b[7m";
  t.clearScreen = "\x1b[H\x1b[2J";
  t.clearToLineEnd = "\x1b[K";
  t.carriageReturn = "\r";
  t.cursorShown = "\x1b[?12l\x1b[?25h";
  t.cursorHidden = "\x1b[?25l";
  // The %i adds one to both parameters, so row 0, column 0 goes out as 1;1.
  t.moveTo = "\x1b[%i%p1%d;%p2%dH";
  t.moveToColumn = "\x1b[%i%p1%dG";
  t.moveToRow = "\x1b[%i%p1%dd";
  t.right = "\x1b[%p1%dC";
  t.rightOne = "\x1b[C";
  // Indexes 0 to 7 use codes 30 to 37, 8 to 15 use 90 to 97, and higher ones the 38;5 form; index
  // 9 thus gives 91. Backgrounds follow the same scheme from 40 and 100. A monochrome terminal
  // gets no colour strings at all.
  if (colours >= 16) {
    t.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    t.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  } else if (colours == 8) {
    t.foreground = "\x1b[3%p1%dm";
    t.background = "\x1b[4%p1%dm";
  }
  t.eraseCharacters = "\x1b[%p1%dX";
  t.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
  t.insertLines = "\x1b[%p1%dL";
  t.insertLine = "\x1b[L";
  t.deleteLines = "\x1b[%p1%dM";
  t.deleteLine = "\x1b[M";
  t.erasesInColour = erasesInColour;
  // A character in the last column leaves the cursor there; the wrap comes with the next
  // character.
  t.autoMargins = true;
  t.lateWrap = true;
  t.colours = colours;
  return t;
}

// A terminal emulator the written bytes go through.
class Emulator {
 public:
  // The unique_ptr owns the terminal and frees it; screen_ belongs to that terminal and must not
  // be freed separately.
  Emulator() : vt_(vterm_new(kRows, kColumns), vterm_free) {
    // Needed because glyphs outside ASCII arrive as UTF-8.
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }
  void Feed(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

// PC colours have blue as bit 0 and red as bit 2, ANSI the other way round: 1 becomes 4 and 6
// becomes 3. The brightness bit is dropped here, and callers that can show it add it again.
int AnsiOf(int pc) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7];
}

// A cell also counts as blank when its text and background colours are equal, as in 0x77, whatever
// its character is.
bool Blank(const ScreenCell& cell) { return cell.ch == 0 || cell.ch == ' ' || (cell.attr & 15) == (cell.attr >> 4); }

// The -1 for a colour that is no palette index matches no expected value, so such a colour fails
// the comparison.
int IndexOf(const VTermColor& colour) { return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1; }

// Every cell as the frame has it: the glyph (blank where nothing can be
// seen), its colours as the terminal can show them, and the cursor.
void ExpectShown(const Emulator& e, const Frame& f, int colours, const std::string& step) {
  // A failed assertion leaves this function but not its caller, which has to ask HasFatalFailure
  // itself.
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const ScreenCell& want = f.At(r, c);
      const VTermScreenCell got = e.Cell(r, c);
      const std::string at = step + " at " + std::to_string(r) + "," + std::to_string(c);
      const char32_t glyph = Blank(want) ? U' ' : platform::Cp437ToUnicode(want.ch);
      // The emulator reports an erased cell as 0, which looks the same as a written blank.
      ASSERT_EQ(got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]), glyph) << at;
      const int fg = want.attr & 15;
      const int bg = want.attr >> 4;
      if (colours >= 16) {
        // For 0x1F the background 1 becomes 4, and the text colour 15 becomes 7 + 8.
        ASSERT_EQ(IndexOf(got.bg), AnsiOf(bg) + (bg & 8)) << at;
        // The text colour of a blank cannot be seen, so the writer is free to leave any there.
        if (!Blank(want)) {
          ASSERT_EQ(IndexOf(got.fg), AnsiOf(fg) + (fg & 8)) << at;
        }
      } else if (colours == 8) {
        // Eight colours have no bright backgrounds, so 0xF0 is shown on 7; bright text is shown as
        // bold.
        ASSERT_EQ(IndexOf(got.bg), AnsiOf(bg)) << at;
        if (!Blank(want)) {
          ASSERT_EQ(IndexOf(got.fg), AnsiOf(fg)) << at;
          ASSERT_EQ(got.attrs.bold != 0, fg >= 8) << at;
        }
      } else {
        // Without colours, backgrounds 7 and 9 to 15 become reverse video. 0x70 is reversed, while
        // 0x8F is not but has bold text.
        ASSERT_EQ(got.attrs.reverse != 0, bg >= 7 && bg != 8) << at;
        if (!Blank(want)) {
          ASSERT_EQ(got.attrs.bold != 0, fg >= 8) << at;
        }
      }
    }
  }
  // A hidden cursor may be anywhere, so its position is compared only while it is shown.
  if (f.cursorVisible) {
    EXPECT_EQ(e.Cursor().row, f.cursorRow) << step;
    EXPECT_EQ(e.Cursor().col, f.cursorColumn) << step;
  }
}

struct TerminalKind {
  const char* name;
  int colours;
  bool erasesInColour;
};

void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.name; }

class FrameWriterKinds : public ::testing::TestWithParam<TerminalKind> {};

// Frames changed at random (cells, runs of blanks, whole rows, the
// cursor) come out on the terminal exactly, frame after frame.
TEST_P(FrameWriterKinds, EveryFrameIsShownExactly) {
  const TerminalKind kind = GetParam();
  FrameWriter writer(Xterm(kind.colours, kind.erasesInColour), nullptr);
  Emulator terminal;
  // The fixed seed makes a failing step come back at the same number on the next run.
  std::mt19937 random(12);
  const uint8_t chars[] = {0, ' ', 'A', 'z', '7', 0xB3, 0xC4, 0xDB, 0xFE};
  const uint8_t attrs[] = {0x70, 0x1F, 0x07, 0x4E, 0x30, 0x77, 0x8F, 0xF0, 0x17};
  auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
  Frame frame;
  frame.Resize(kRows, kColumns);
  for (ScreenCell& cell : frame.cells) cell = {pick(chars), pick(attrs)};
  for (int step = 0; step < 300; ++step) {
    frame.cursorVisible = random() % 4 != 0;
    frame.cursorRow = static_cast<int>(random() % kRows);
    frame.cursorColumn = static_cast<int>(random() % kColumns);
    // The writer sends differences against its previous frame, so a mistake in one step can also
    // surface in a later one.
    terminal.Feed(writer.Write(frame, kRows, kColumns));
    ExpectShown(terminal, frame, kind.colours, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
    const int r = static_cast<int>(random() % kRows);
    const int c = static_cast<int>(random() % kColumns);
    switch (random() % 6) {
      case 0:  // a few cells
        // The modulo wraps the cells round within the row: from column 78 they are 78, 5 and 12.
        for (int k = 0; k < 3; ++k) frame.At(r, (c + k * 7) % kColumns) = {pick(chars), pick(attrs)};
        break;
      case 1: {  // a run of blanks, maybe to the row's end
        const ScreenCell blank{' ', pick(attrs)};
        for (int k = c; k < std::min(kColumns, c + static_cast<int>(random() % 40)); ++k) frame.At(r, k) = blank;
        break;
      }
      case 2:  // a whole row of text
        for (int k = 0; k < kColumns; ++k) frame.At(r, k) = {pick(chars), pick(attrs)};
        break;
      case 3: {  // rows moved up or down in a range (a line inserted or deleted)
        // The shift runs from -3 to 3, and the range has at least five rows. Capping top at 19
        // keeps bottom at 24 or less.
        const int shift = static_cast<int>(random() % 7) - 3;
        const int top = std::min(r, kRows - 6);
        const int bottom = top + 4 + static_cast<int>(random() % static_cast<unsigned>(kRows - top - 4));
        // The copy is needed because rows are overwritten while others still have to be read from
        // them.
        const Frame before = frame;
        for (int row = top; row <= bottom; ++row) {
          const int from = row - shift;
          for (int k = 0; k < kColumns; ++k) {
            // Rows whose source lies outside the range get new cells. With a shift of 2 and top 5,
            // rows 5 and 6 are new and row 7 comes from row 5.
            frame.At(row, k) = from >= top && from <= bottom ? before.At(from, k) : ScreenCell{pick(chars), pick(attrs)};
          }
        }
        break;
      }
      default:  // nothing but the cursor
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, FrameWriterKinds,
                         ::testing::Values(TerminalKind{"SixteenColoursErasing", 256, true},
                                           TerminalKind{"SixteenColoursWithoutColourErase", 256, false},
                                           TerminalKind{"EightColours", 8, true}, TerminalKind{"Monochrome", 0, true}),
                         [](const auto& kind) { return std::string(kind.param.name); });

// The colours stay set from one frame to the next: a character typed at
// the cursor costs the character alone.
TEST(FrameWriterTest, ATypedCharacterCostsTheCharacter) {
  FrameWriter writer(Xterm(256, true), nullptr);
  Frame frame;
  frame.Resize(kRows, kColumns);
  for (ScreenCell& cell : frame.cells) cell = {'.', 0x70};
  frame.cursorVisible = true;
  frame.cursorRow = 3;
  frame.cursorColumn = 5;
  // This first frame sets the writer's record of the screen, colours and cursor; its bytes do not
  // matter here.
  writer.Write(frame, kRows, kColumns);
  frame.At(3, 5).ch = 'x';
  frame.cursorColumn = 6;
  // Printing x moves the cursor to column 6 by itself, so no cursor string may follow.
  EXPECT_EQ(writer.Write(frame, kRows, kColumns), "x");
  EXPECT_EQ(writer.Write(frame, kRows, kColumns), "");
}

// A line inserted into a window of text moves the rows below it on the
// terminal; only the new row is written.
TEST(FrameWriterTest, ALineInsertedMovesTheRowsBelowIt) {
  FrameWriter writer(Xterm(256, true), nullptr);
  Emulator terminal;
  Frame frame;
  frame.Resize(kRows, kColumns);
  for (int r = 0; r < kRows; ++r) {
    // Each row starts 7 letters further on, which makes all 25 rows different, so a row moved to
    // the wrong place is noticed.
    for (int c = 0; c < kColumns; ++c) frame.At(r, c) = {static_cast<uint8_t>('A' + (r * 7 + c) % 26), 0x70};
  }
  terminal.Feed(writer.Write(frame, kRows, kColumns));
  const Frame before = frame;
  for (int r = 6; r <= 20; ++r) {
    // Row 6 is new, rows 7 to 20 take the row above, and the old row 20 drops out. Rows outside 6
    // to 20 stay put.
    for (int c = 0; c < kColumns; ++c) frame.At(r, c) = r == 6 ? ScreenCell{'-', 0x70} : before.At(r - 1, c);
  }
  const std::string bytes = writer.Write(frame, kRows, kColumns);
  // Rows 6 to 20 become 7;21 counted from one. The scroll region is set, the line inserted at its
  // top, and the region put back to the full 25 rows before any text is written.
  EXPECT_EQ(bytes.substr(0, 23), "\x1b[7;21r\x1b[7;1H\x1b[L\x1b[1;25r");
  EXPECT_LT(bytes.size(), 2u * kColumns);  // the new row and the moves
  terminal.Feed(bytes);
  ExpectShown(terminal, frame, 256, "after the insertion");
}

}  // namespace
}  // namespace jov::console
