#pragma once
// The title line of an edit window: the window's name centred in a line
// of the frame, 80 characters whatever the name's length.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/edit_window.h"

namespace jov::editor {

constexpr int kTitleColumns = 80;

// " Vexon Immediate ", the help topic's title, or for a variable window
// the application file's name, ": ", the variable's path and " (Linked)",
// each cut so that the name stays within the line.
std::string TitleText(const EditWindow& window, std::string_view applicationPath);

struct TitleLine {
  std::array<uint8_t, kTitleColumns> chars{};
  std::array<uint8_t, kTitleColumns> slots{};
};

// The frame line with the title: corners of the first window or tees of
// the others, the title in the active or the inactive title colour.
TitleLine BuildTitleLine(std::string_view title, bool first, bool active);

}  // namespace jov::editor
