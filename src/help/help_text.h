#pragma once
// Decoding the topics and short-help texts of help files held in memory.
// Every function checks each offset and length against the file; a damaged
// file gives Damaged, which callers report as a read error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::help {

enum class ReadResult { Ok, NotFound, Damaged };

struct HelpCell {
  uint8_t ch = ' ';
  bool bold = false;
};
using HelpLine = std::vector<HelpCell>;

struct HelpTopic {
  std::string title;
  uint32_t previous = 0;  // 0: none
  uint32_t next = 0;
  // Decoded characters; 2 and 1 mark the start and end of a link name.
  std::vector<HelpLine> lines;
};

struct ShortHelpText {
  std::string title;
  std::vector<std::string> lines;  // each exactly kShortHelpWidth characters
};

// The offset of the topic called `name` in a topic file.
ReadResult FindTopicOffset(std::string_view file, std::string_view name, uint32_t& offset);

// The topic at `offset`, each line decoded into at most `width` cells: a
// run that would not fit is left out, decoding stops at the width. The
// bold state runs on from line to line, counted from the topic's start.
ReadResult ReadTopic(std::string_view file, uint32_t offset, size_t width, HelpTopic& topic);

// The short-help text of `context` (1 to 2999; others are NotFound).
ReadResult ReadShortHelpText(std::string_view file, int context, ShortHelpText& text);

}  // namespace jov::help
