#pragma once
// Where the edit windows stand on the screen: a stack of windows between
// the menu bar (and the character bar) and the status line, each a title
// row and at least one text row, without gaps. These functions share the
// rows out when a window is created, resized, dragged or closed; they only
// move numbers (and mark the windows that must be laid out again), so the
// rules can be followed step by step.

#include <cstdint>
#include <span>

#include "editor/cell_grid.h"
#include "status/messages.h"

namespace jov::editor {

struct WindowPlace {
  WindowKind kind = WindowKind::Variable;
  int16_t titleRow = 0;
  int16_t bottomRow = 0;  // last text row; a new window has no rows yet
  // Rows this window gave up when the Immediate or the Help window opened.
  int16_t lentToImmediate = 0;
  int16_t lentToHelp = 0;
  bool layout = false;  // moved or resized: to be laid out again

  int Height() const { return bottomRow - titleRow; }
};

// The windows from the top of the screen down.
using WindowStack = std::span<WindowPlace* const>;

struct ScreenArea {
  int rows = 25;         // screen rows
  bool charBar = false;  // the character bar takes row 1

  int FirstTitleRow() const { return charBar ? 2 : 1; }
  int LastRow() const { return rows - 2; }
};

// Internal error numbers of the window manager.
constexpr long kNoRoomForWindow = 2334;

// Gives window `p` `height` text rows (at least one, at most what leaves
// every other window one): rows come from the windows above, nearest
// first, then from those below. A new window (no rows yet) stands between
// its neighbours and takes all its rows. No room at all reports -300
// (2334) and fails.
[[nodiscard]] ErrorCode SetWindowHeight(Messages& messages, WindowStack stack, size_t p, int height, const ScreenArea& area);

// Enlarge (d > 0) or Reduce (d < 0) window `w`. Reducing leaves at least
// one text row and gives the rows to the window above (for the first
// window, to the one below). Nothing happens to the only window.
[[nodiscard]] ErrorCode ResizeWindow(Messages& messages, WindowStack stack, size_t w, int d, const ScreenArea& area);

// The rows of window `w`, which is being closed, go back: an Immediate or
// Help window returns them to the windows that lent them and the others
// are stacked again from the top; a variable window gives them to the
// window above (the first one to the window below).
void ReleaseRows(WindowStack stack, size_t w, const ScreenArea& area);

// Moves the title row of window `w` (not the first) to `titleRow` when
// the window above and this one keep a text row each; false otherwise.
bool MoveTitle(WindowStack stack, size_t w, int titleRow);

// The screen changed height: the windows keep their heights where they
// can; the last variable window takes or gives the difference (then the
// others, from the bottom up, down to one text row each).
void FitToScreen(WindowStack stack, const ScreenArea& area);

}  // namespace jov::editor
