/*
 * Builds a box, runs its key and mouse loop until a button is chosen, and takes it down again. The
 * calls go open, run, close, on one of two Box records, the ordinary or the paged one. Opening
 * lays out text and buttons, takes the mouse and the input focus, and notes what had focus and
 * selection before, so that closing can give them back. An error met while opening stays in the
 * record, where running the box finds it.
 */
#include "ui/message_box.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace jov::ui {

namespace {

// width counts the brackets, so it is the text length plus 4: "Cancel" takes 10. hotIndex counts
// within text alone. Entry 0 is a filler, as number 0 means no button. Cancel answers to C and
// Change to A, so both can stand in one box.
struct ButtonDef {
  const char* text;
  int width;
  int hotIndex;
};
// Indexed by button number; each is drawn as "< text >".
constexpr std::array<ButtonDef, 10> kButtons = {{
    {"", 0, 0},
    {"Yes ", 8, 0},
    {" No ", 8, 1},
    {"Cancel", 10, 0},
    {"Help", 8, 0},
    {"Change", 10, 2},
    {"Skip", 8, 0},
    {" OK ", 8, 1},
    {"Previous Page", 17, 0},
    {"Next Page", 13, 0},
}};

constexpr size_t kMaxLines = 15;
constexpr size_t kLineLimit = kMaxBoxWidth - 8;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char HotLetter(int number) {
  const ButtonDef& b = kButtons[static_cast<size_t>(number)];
  return Upper(b.text[b.hotIndex]);
}

}  // namespace

std::vector<std::string> BoxLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` makes the empty piece after a final line break a line of its own: "a\n" gives "a" and
  // "".
  while (start <= text.size() && lines.size() < kMaxLines) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    while (line.size() > kLineLimit && lines.size() < kMaxLines) {
      // Looks back from index 51, the last that fits. A blank found there is dropped, while a
      // backslash stays at the end of its line. With no break, or one only at index 0, the line is
      // cut after 52 characters, since a cut at 0 would yield a line of one character at most.
      size_t cut = line.find_last_of(" \\", kLineLimit - 1);
      if (cut == std::string_view::npos || cut == 0) cut = kLineLimit - 1;
      const size_t keep = line[cut] == ' ' ? cut : cut + 1;
      lines.emplace_back(line.substr(0, keep));
      line.remove_prefix(cut + 1);
    }
    if (lines.size() < kMaxLines) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

MessageBoxes::MessageBoxes(kit::Kit& kit, Screen& screen, Input& input, StatusLine& status, Tones& tones)
    : kit_(kit), screen_(screen), input_(input), status_(status), tones_(tones) {}

int MessageBoxes::OpenMessageBox(std::string_view title, std::string_view text, int button1,
                                 int button2, int button3, int button4, int helpContext,
                                 int placement, int pageRows) {
  Box& box = boxes_[pageRows > 0 ? 1 : 0];
  box = Box{};
  const std::array<int, 4> wanted = {button1, button2, button3, button4};
  const bool valid = button1 >= 1 && button1 <= 9 &&
                     std::all_of(wanted.begin() + 1, wanted.end(), [](int b) { return b >= 0 && b <= 9; });
  if (!valid || (pageRows <= 0 && text.empty())) {
    box.sticky = msg::kInvalidBox;
    return box.sticky;
  }
  box.helpContext = helpContext;
  std::vector<std::string> lines;
  if (pageRows > 0) {
    box.rows = std::min(pageRows + 3, kMaxBoxRows);
    box.width = kPagedBoxWidth;
  } else {
    lines = BoxLines(text);
    size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    box.rows = static_cast<int>(lines.size()) + 3;
    box.width = std::min(static_cast<int>(longest) + 8, kMaxBoxWidth);
  }
  // Buttons from column 4, four columns apart; centred in a wider box.
  int next = 4;
  for (int b : wanted) {
    if (b == 0) continue;
    box.number[static_cast<size_t>(box.count)] = b;
    box.column[static_cast<size_t>(box.count)] = next;
    next += kButtons[static_cast<size_t>(b)].width + 4;
    ++box.count;
  }
  const int need = next;  // last button's column + width + 4
  // Yes and No start at columns 4 and 16 and need 28; in a box of 40 both move right by 6, to 10
  // and 22. Buttons that need more room than the text set the width.
  if (need < box.width) {
    for (int i = 0; i < box.count; ++i) box.column[static_cast<size_t>(i)] += (box.width - need) / 2;
  } else {
    box.width = need;
  }
  const kit::Handle h = screen_.OpenBox(box.rows, box.width, title, placement);
  if (h < 1) {
    box.sticky = h;
    return box.sticky;
  }
  box.window = h;
  for (size_t i = 0; i < lines.size(); ++i) kit_.WriteText(h, static_cast<int>(i) + 1, 4, -1, lines[i]);
  for (int i = 0; i < box.count; ++i) {
    const ButtonDef& b = kButtons[static_cast<size_t>(box.number[static_cast<size_t>(i)])];
    const int c = box.column[static_cast<size_t>(i)];
    kit_.WriteText(h, box.rows - 1, c, -1, std::string("< ") + b.text + " >");
    kit_.PaintAttribute(h, box.rows - 1, c + 2 + b.hotIndex, slot::kBoxShortCut, 1);
  }
  // If the capture fails, box.window is already set, so CloseMessageBox still closes the window;
  // previousFocus is still -1, so it leaves the focus alone.
  if (input_.CaptureMouse(h) != 0) {
    box.sticky = kit::kOutOfMemory;
    return box.sticky;
  }
  box.captured = true;
  box.previousFocus = input_.SetFocusWindow(h);
  kit_.ShowWindow(h, true);
  box.previousSelected = kit_.SelectWindow(h);
  status_.SetStatusText(kBoxKeyHint, kStatusMessage);
  return 0;
}

void MessageBoxes::DrawFocus(const Box& box, int focused) {
  for (int i = 0; i < box.count; ++i) {
    const ButtonDef& b = kButtons[static_cast<size_t>(box.number[static_cast<size_t>(i)])];
    const int c = box.column[static_cast<size_t>(i)];
    const int s = i == focused ? slot::kBoxShortCut : slot::kBoxText;
    kit_.PaintAttribute(box.window, box.rows - 1, c, s, 1);
    kit_.PaintAttribute(box.window, box.rows - 1, c + b.width - 1, s, 1);
  }
  const ButtonDef& f = kButtons[static_cast<size_t>(box.number[static_cast<size_t>(focused)])];
  // Leading blanks are skipped so that the cursor stands on a letter: for " OK " it goes to the
  // button's column plus 3.
  int first = 0;
  while (f.text[first] == ' ') ++first;
  kit_.SetCursor(box.window, box.rows - 1, box.column[static_cast<size_t>(focused)] + 2 + first);
}

bool MessageBoxes::ShowHelp(Box& box) {
  if (box.helpContext == 0 || !help_) return false;
  help_(box.helpContext);
  status_.SetStatusText(kBoxKeyHint, kStatusMessage);
  return true;
}

int MessageBoxes::RunMessageBox(int initialButton, bool paged) {
  Box& box = boxes_[paged ? 1 : 0];
  if (box.sticky != 0) return box.sticky;
  if (box.window == 0) return msg::kInvalidBox;
  int initial = 0;
  for (int i = 0; i < box.count; ++i) {
    // A button number that is not in the box, such as 0, leaves the first button as the initial
    // one.
    if (box.number[static_cast<size_t>(i)] == initialButton) initial = i;
  }
  int focused = initial;
  DrawFocus(box, focused);
  for (;;) {
    InputEvent e;
    const int code = input_.GetEvent(box.window, &e);
    if (code == ev::kNoEvent) {
      status_.CheckStatusTimeout();
      continue;
    }
    int chosen = -1;  // index of the button chosen
    if (code == keys::kTab) {
      focused = (focused + 1) % box.count;
    } else if (code == keys::kShiftTab) {
      focused = (focused + box.count - 1) % box.count;
    } else if (code == keys::kEnter) {
      chosen = focused;
    } else if (code == keys::kEsc) {
      // Esc gives Cancel even in a box without that button, so callers must expect the number.
      return button::kCancel;
    } else if (code == keys::kF1) {
      if (ShowHelp(box)) focused = initial;
    } else if (code == keys::kPgUp || code == keys::kPgDn) {
      if (paged && box.count > 1) return code == keys::kPgUp ? button::kPreviousPage : button::kNextPage;
      tones_.SignalTone(kErrorTone);
    } else if (code == ev::kLeftDown) {
      kit::WindowGeometry g;
      kit_.Geometry(box.window, g);
      const int r = e.param1 - g.screenRow;  // captured: screen coordinates
      const int c = e.param2 - g.screenColumn;
      for (int i = 0; i < box.count && r == box.rows - 1; ++i) {
        const int left = box.column[static_cast<size_t>(i)];
        const int width = kButtons[static_cast<size_t>(box.number[static_cast<size_t>(i)])].width;
        // A button at column 4 with width 8 takes clicks on columns 4 to 11, brackets included.
        if (c >= left && c < left + width) chosen = i;
      }
      if (chosen < 0) tones_.SignalTone(kErrorTone);
    } else if (code >= 0 && code <= 0xFF) {
      const char typed = Upper(static_cast<char>(code));
      for (int i = 0; i < box.count && chosen < 0; ++i) {
        if (HotLetter(box.number[static_cast<size_t>(i)]) == typed) chosen = i;
      }
      if (chosen < 0) tones_.SignalTone(kErrorTone);
    }
    if (chosen >= 0) {
      focused = chosen;
      const int number = box.number[static_cast<size_t>(chosen)];
      if (number != button::kHelp) return number;
      // Without a help context or a handler, Help is an ordinary choice and its number goes to the
      // caller.
      if (!ShowHelp(box)) return number;
      focused = initial;
    }
    DrawFocus(box, focused);
  }
}

void MessageBoxes::CloseMessageBox(bool paged) {
  Box& box = boxes_[paged ? 1 : 0];
  if (box.window != 0) {
    // Events still queued for the window go before it closes, so none is left for a handle that no
    // longer exists.
    input_.DropEventsFor(box.window);
    kit_.CloseWindow(box.window);
    if (box.previousSelected > 0) kit_.SelectWindow(box.previousSelected);
  }
  status_.SetStatusText(nullptr, kStatusRestore);
  if (box.previousFocus != -1) input_.SetFocusWindow(box.previousFocus);
  if (box.captured) input_.ReleaseMouse();
  // The error outlives the reset, so a later RunMessageBox returns it until the next open clears
  // it.
  const int sticky = box.sticky;
  box = Box{};
  box.sticky = sticky;
}

int MessageBoxes::ShowMessage(std::string_view title, std::string_view text, int helpContext) {
  int result = OpenMessageBox(title, text, button::kOk, button::kHelp, 0, 0, helpContext, 0, 0);
  if (result == 0) result = RunMessageBox(0, false);
  // Runs after a failed open too, to release whatever that open had already taken. Button numbers
  // are positive and become 0 below; only a negative code gets through.
  CloseMessageBox(false);
  return result < 0 ? result : 0;
}

}  // namespace jov::ui
