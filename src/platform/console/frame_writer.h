#pragma once
// The bytes that bring a terminal from the screen it shows to the next
// frame: only the cells that differ, the shortest cursor moves, and the
// colours kept from one frame to the next (a typed character costs the
// character), and rows that moved up or down (a line inserted or deleted
// in a window) moved by the terminal. Pure: the terminal's strings come
// in, bytes go out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console_device.h"

namespace jov::console {

// What the terminal's description says (terminfo names in comments);
// an empty string: the terminal has no such sequence. The parameterised
// ones are in terminfo's form.
struct TerminalStrings {
  std::string normal;           // sgr0
  std::string bold;             // bold
  std::string reverse;          // rev
  std::string clearScreen;      // clear
  std::string clearToLineEnd;   // el
  std::string carriageReturn;   // cr
  std::string cursorShown;      // cnorm
  std::string cursorHidden;     // civis
  std::string moveTo;           // cup: row, column
  std::string moveToColumn;     // hpa
  std::string moveToRow;        // vpa
  std::string right;            // cuf: columns
  std::string rightOne;         // cuf1
  std::string foreground;       // setaf
  std::string background;       // setab
  std::string eraseCharacters;  // ech
  std::string scrollRegion;     // csr: top row, bottom row
  std::string insertLines;      // il
  std::string insertLine;       // il1
  std::string deleteLines;      // dl
  std::string deleteLine;       // dl1
  bool erasesInColour = false;  // bce
  bool autoMargins = false;     // am
  bool lateWrap = false;        // xenl: the last column does not wrap at once
  int colours = 0;              // colors
};

// The glyph of a cell character when it is not the code page's (empty:
// the code page 437 glyph).
using CellGlyph = std::function<std::u32string_view(uint8_t)>;

class FrameWriter {
 public:
  FrameWriter(TerminalStrings strings, CellGlyph glyph);

  // The bytes that make the terminal of `rows` by `columns` show `frame`.
  std::string Write(const Frame& frame, int rows, int columns);
  // What the terminal shows is not known (at start, after a resize or a
  // child program): the next frame clears the screen and draws every cell.
  void Forget() { known_ = false; }

 private:
  struct Pen {
    int16_t foreground = -1;
    int16_t background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
  };
  Pen PenFor(uint8_t attr) const;
  void SetPen(std::string& out, const Pen& pen);
  void MoveTo(std::string& out, const Frame& frame, int row, int column);
  void AppendGlyph(std::string& out, const ScreenCell& cell) const;
  // The cell shows on the terminal as it should.
  bool Shown(const Frame& frame, int row, int column) const;
  // Cells from `column` on that look blank in the colours of the first,
  // and how many of them are not shown yet.
  int BlankRun(const Frame& frame, int row, int column, int columns, int& unshown) const;
  void MoveRows(std::string& out, const Frame& frame, int rows);

  TerminalStrings strings_;
  CellGlyph glyph_;
  Frame shown_;
  std::vector<bool> rowUnknown_;  // rows the terminal's scrolling blanked
  bool known_ = false;
  int terminalRows_ = 0;
  Pen pen_;
  bool penKnown_ = false;
  int cursorRow_ = -1;  // -1: not known (after the last column, for one)
  int cursorColumn_ = -1;
  int cursorVisible_ = -1;
};

}  // namespace jov::console
