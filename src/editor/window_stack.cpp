/*
 * Works out the title and bottom rows of a gapless stack of windows by changing the WindowPlace
 * entries in place and setting `layout` on those to lay out again. Height() counts text rows only,
 * so a window occupies Height() + 1 screen rows. SetWindowHeight handles growth and ResizeWindow
 * handles shrinking, each passing the other case across by its sign. SetWindowHeight records the
 * rows lent to an Immediate or Help window, and ReleaseRows later uses and clears those counts
 * while the closing window is still in the stack.
 */
#include "editor/window_stack.h"

#include <algorithm>
#include <vector>

namespace jov::editor {

namespace {

int16_t Row(int row) { return static_cast<int16_t>(row); }

// Gives each window in [first, last) `heights[i]` text rows, stacked down
// from `titleRow`; marks the windows that moved.
void StackDown(WindowStack stack, size_t first, size_t last, int titleRow, const std::vector<int>& heights) {
  for (size_t i = first; i < last; ++i) {
    WindowPlace& w = *stack[i];
    // The bottom row is the title row plus the text rows: with heights 18 and 3 from row 1, the
    // windows get rows 1 to 19 and 20 to 23.
    const int bottom = titleRow + heights[i];
    if (w.titleRow != titleRow || w.bottomRow != bottom) w.layout = true;
    w.titleRow = Row(titleRow);
    w.bottomRow = Row(bottom);
    titleRow = bottom + 1;
  }
}

// The same stacked up from `bottomRow`, for the windows [first, last).
void StackUp(WindowStack stack, size_t first, size_t last, int bottomRow, const std::vector<int>& heights) {
  for (size_t i = last; i-- > first;) {
    WindowPlace& w = *stack[i];
    const int title = bottomRow - heights[i];
    if (w.titleRow != title || w.bottomRow != bottomRow) w.layout = true;
    w.titleRow = Row(title);
    w.bottomRow = Row(bottomRow);
    bottomRow = title - 1;
  }
}

int16_t& LentField(WindowPlace& w, WindowKind to) {
  return to == WindowKind::Immediate ? w.lentToImmediate : w.lentToHelp;
}

}  // namespace

ErrorCode SetWindowHeight(Messages& messages, WindowStack stack, size_t p, int height, const ScreenArea& area) {
  WindowPlace& win = *stack[p];
  // Two rows go to the menu and status lines and two to each other window. With 25 rows, two
  // windows and no character bar, 21 rows remain for this one, title included.
  const int room = area.rows - 2 * static_cast<int>(stack.size()) - (area.charBar ? 1 : 0);
  const int wanted = std::min(std::max(height + 1, 2), room);
  if (wanted < 2) {
    messages.Report(messages.FormatMessageInt(msg::kFatalError, kNoRoomForWindow));
    return msg::kFatalError;
  }
  if (win.bottomRow == 0) {
    // Between its neighbours, with no rows of its own yet.
    win.titleRow = Row(p + 1 < stack.size() ? stack[p + 1]->titleRow : area.LastRow() + 1);
    // The borrowed edges overlap on purpose: between adjoining neighbours the title lands one row
    // below the bottom, so `present` comes out as 0 and the whole height has to be taken.
    win.bottomRow = Row(p > 0 ? stack[p - 1]->bottomRow : area.FirstTitleRow() - 1);
  }
  const int present = win.bottomRow - win.titleRow + 1;
  int needed = wanted - present;
  // A negative need goes to ResizeWindow, which calls back here only for a positive `d`, so the
  // two cannot call each other endlessly.
  if (needed < 0) return ResizeWindow(messages, stack, p, needed, area);

  std::vector<int> heights(stack.size());
  for (size_t i = 0; i < stack.size(); ++i) heights[i] = stack[i]->Height();
  const bool lending = win.kind != WindowKind::Variable;
  // Takes what window `i` can spare above its one text row. For an Immediate or Help window the
  // loan is added to the lender's count, as ReleaseRows needs it to return the rows.
  auto take = [&](size_t i) {
    const int give = std::min(heights[i] - 1, needed);
    if (give <= 0) return;
    heights[i] -= give;
    needed -= give;
    if (lending) LentField(*stack[i], win.kind) = Row(LentField(*stack[i], win.kind) + give);
  };
  for (size_t i = p; i-- > 0 && needed > 0;) take(i);
  for (size_t i = p + 1; i < stack.size() && needed > 0; ++i) take(i);

  // The windows above are packed from the top and those below from the bottom, so window `p` gets
  // exactly the gap between. An Immediate window of 3 rows opened under heights 10 and 11 on 25
  // rows takes 4 from the second, which ends at row 19, and gets rows 20 to 23.
  StackDown(stack, 0, p, area.FirstTitleRow(), heights);
  StackUp(stack, p + 1, stack.size(), area.LastRow(), heights);
  win.titleRow = Row(p > 0 ? stack[p - 1]->bottomRow + 1 : area.FirstTitleRow());
  win.bottomRow = Row(p + 1 < stack.size() ? stack[p + 1]->titleRow - 1 : area.LastRow());
  win.layout = true;
  return kOk;
}

ErrorCode ResizeWindow(Messages& messages, WindowStack stack, size_t w, int d, const ScreenArea& area) {
  if (stack.size() < 2 || d == 0) return kOk;
  WindowPlace& win = *stack[w];
  if (d > 0) return SetWindowHeight(messages, stack, w, win.Height() + d, area);
  if (win.Height() < 2) return kOk;
  // Limits the cut so that one text row stays: height 5 with `d` -9 becomes -4.
  d = std::max(d, 1 - win.Height());
  if (w > 0) {
    WindowPlace& above = *stack[w - 1];
    // `d` is negative here, so the title moves down: title 10 with `d` -2 goes to 12 and the
    // window above now ends at 11.
    win.titleRow = Row(win.titleRow - d);
    above.bottomRow = Row(win.titleRow - 1);
    above.layout = true;
  } else {
    WindowPlace& below = *stack[w + 1];
    win.bottomRow = Row(win.bottomRow + d);
    below.titleRow = Row(win.bottomRow + 1);
    below.layout = true;
  }
  win.layout = true;
  return kOk;
}

void ReleaseRows(WindowStack stack, size_t w, const ScreenArea& area) {
  const WindowPlace& gone = *stack[w];
  if (gone.kind == WindowKind::Variable) {
    if (w > 0) {
      // Taking over the bottom row also gains the closed window's title row.
      stack[w - 1]->bottomRow = gone.bottomRow;
      stack[w - 1]->layout = true;
    } else if (w + 1 < stack.size()) {
      stack[w + 1]->titleRow = gone.titleRow;
      stack[w + 1]->layout = true;
    }
    return;
  }
  // The title row was borrowed too, so it is returned with the text rows.
  int left = gone.Height() + 1;
  std::vector<int> heights(stack.size());
  for (size_t i = 0; i < stack.size(); ++i) {
    heights[i] = stack[i]->Height();
    if (i == w) continue;
    int16_t& lent = LentField(*stack[i], gone.kind);
    // The window may have shrunk since it borrowed, so no more than its remaining rows are handed
    // back. The count is cleared even then, or a later closing would return old loans.
    const int back = std::min<int>(lent, left);
    heights[i] += back;
    left -= back;
    lent = 0;
  }
  heights[w] = -1;  // takes no row in the new stack
  int title = area.FirstTitleRow();
  for (size_t i = 0; i < stack.size(); ++i) {
    if (i == w) continue;
    WindowPlace& win = *stack[i];
    win.titleRow = Row(title);
    win.bottomRow = Row(title + heights[i]);
    win.layout = true;
    title = win.bottomRow + 1;
  }
  // What nobody lent (rows lent before a window was closed) goes to the last one.
  for (size_t i = stack.size(); i-- > 0;) {
    if (i == w) continue;
    stack[i]->bottomRow = Row(area.LastRow());
    break;
  }
}

bool MoveTitle(WindowStack stack, size_t w, int titleRow) {
  if (w == 0 || w >= stack.size()) return false;
  WindowPlace& win = *stack[w];
  WindowPlace& above = *stack[w - 1];
  // The window above needs its title and one text row, and this one a text row below its title:
  // with the upper title on 1 and this bottom on 23, rows 3 to 22 are accepted.
  if (titleRow < above.titleRow + 2 || titleRow >= win.bottomRow) return false;
  if (titleRow == win.titleRow) return true;
  win.titleRow = Row(titleRow);
  above.bottomRow = Row(titleRow - 1);
  win.layout = true;
  above.layout = true;
  return true;
}


void FitToScreen(WindowStack stack, const ScreenArea& area) {
  if (stack.empty()) return;
  std::vector<int> heights(stack.size());
  int total = 0;
  for (size_t i = 0; i < stack.size(); ++i) {
    // A window without rows yet is counted with one text row.
    heights[i] = std::max(stack[i]->Height(), 1);
    total += heights[i] + 1;
  }
  const int room = area.LastRow() - area.FirstTitleRow() + 1;
  // The text the user edits grows and shrinks first: the last variable
  // window; when it is down to one row, the others from the bottom up.
  size_t editing = 0;
  for (size_t i = 0; i < stack.size(); ++i) {
    if (stack[i]->kind == WindowKind::Variable) editing = i;
  }
  heights[editing] += std::max(room - total, 0);
  const auto give = [&](size_t i) {
    // `total` drops with each gift, so later calls give only what is still missing. Going from 50
    // to 25 rows with variable windows of 30 and 16, the last falls to 1 and the first to 20,
    // filling the 23 rows.
    const int given = std::min(heights[i] - 1, std::max(total - room, 0));
    heights[i] -= given;
    total -= given;
  };
  give(editing);
  for (size_t i = stack.size(); i-- > 0;) give(i);
  int title = area.FirstTitleRow();
  for (size_t i = 0; i < stack.size(); ++i) {
    WindowPlace& w = *stack[i];
    const int bottom = title + heights[i];
    if (w.titleRow != title || w.bottomRow != bottom) w.layout = true;
    w.titleRow = Row(title);
    w.bottomRow = Row(bottom);
    title = bottom + 1;
  }
}

}  // namespace jov::editor
