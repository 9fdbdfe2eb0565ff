#pragma once
// A topic as the help window shows it: each line indented by five blank
// cells, bold runs and link marks in their colours, and the end mark
// below the last line; and the walk from link to link (Tab, Shift+Tab).

#include <optional>
#include <string>
#include <vector>

#include "editor/cell_grid.h"
#include "help/help_text.h"

namespace jov::help {

// Writes the topic's lines into rows 0 to n - 1 of a cleared grid of at
// least n + 1 rows, and the end mark into row n.
void FillHelpGrid(editor::CellGrid& grid, const HelpTopic& topic);

struct TextCell {
  int row = 0;
  int column = 0;
  bool operator==(const TextCell&) const = default;
};

// The cell after the next link mark after (row, column), searching to the
// end of the text and on from its start, once round. `rows` are the
// window's lines; a row past the last one is taken as an empty line.
std::optional<TextCell> NextLinkAfter(const std::vector<std::string>& rows, TextCell from);
// The first character of the nearest link that ends before (row, column),
// searching back to the start of the text and on from its end, once round.
std::optional<TextCell> PreviousLinkBefore(const std::vector<std::string>& rows, TextCell from);

}  // namespace jov::help
