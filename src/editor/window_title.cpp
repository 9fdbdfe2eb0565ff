/*
 * Builds an edit window's title in two steps: TitleText composes the padded name, and
 * BuildTitleLine centres it in a full row of frame characters with a colour slot for each cell.
 * The text limits leave room for both blanks and the two end cells of the row.
 */
#include "editor/window_title.h"

#include <algorithm>

#include "ui/screen.h"

namespace jov::editor {

namespace {

constexpr size_t kMaxTitleText = 77;  // before the closing blank
constexpr size_t kMaxFileName = 12;
// One less than kMaxTitleText because the opening blank is already in the text.
constexpr size_t kMaxHelpTitle = 76;
constexpr uint8_t kHorizontal = 196;

void AppendCut(std::string& text, std::string_view part) {
  // The inner minimum keeps the unsigned subtraction from wrapping; once the text is full, nothing
  // more is added.
  text.append(part.substr(0, kMaxTitleText - std::min(text.size(), kMaxTitleText)));
}

}  // namespace

std::string TitleText(const EditWindow& window, std::string_view applicationPath) {
  std::string text = " ";
  switch (window.kind) {
    case WindowKind::Immediate:
      text += "Vexon Immediate";
      break;
    case WindowKind::Help:
      text += std::string_view(window.lineAtEntry).substr(0, kMaxHelpTitle);
      break;
    case WindowKind::Variable:
      // Without a variable the title is just the two blanks.
      if (window.variable == nullptr) break;
      {
        const size_t slash = applicationPath.rfind('\\');
        // A path without a backslash is used whole as the file name.
        const std::string_view name =
            slash == std::string_view::npos ? applicationPath : applicationPath.substr(slash + 1);
        AppendCut(text, name.substr(0, kMaxFileName));
        AppendCut(text, ": ");
        AppendCut(text, window.variable->path);
        if (window.variable->linked != 0) AppendCut(text, " (Linked)");
      }
      break;
  }
  return text + " ";
}

TitleLine BuildTitleLine(std::string_view title, bool first, bool active) {
  TitleLine line;
  line.chars.fill(kHorizontal);
  line.slots.fill(ui::slot::kWinFrame);
  const size_t length = std::min<size_t>(title.size(), kTitleColumns - 2);
  // An odd spare cell falls on the right: " Vexon Immediate " has 17 characters, so it starts at
  // column 31 with 30 line cells to its left and 31 to its right.
  const size_t start = 1 + (kTitleColumns - 2 - length) / 2;
  const uint8_t slot = active ? ui::slot::kWinTitleSelect : ui::slot::kWinTitle;
  for (size_t i = 0; i < length; ++i) {
    line.chars[start + i] = static_cast<uint8_t>(title[i]);
    line.slots[start + i] = slot;
  }
  line.chars.front() = first ? 218 : 195;
  line.chars.back() = first ? 191 : 180;
  return line;
}

}  // namespace jov::editor
