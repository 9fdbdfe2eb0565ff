#pragma once
// The readable sources of the help files, as hlpc reads them.
//
// Sources are UTF-8 text; every character must have a code page 437 form.
// A line starting with ";" is a comment. Directives start with "." in the
// first column; a text line that itself starts with "." is written "..".
//
// Topic sources (for JOV1.HLP):
//   .topic NAME     starts a topic found by NAME (at most 78 characters)
//   .alias NAME     another name that finds the same topic
//   .title TEXT     the title shown (default: the topic's name)
//   any other line  a line of the topic, at most 73 characters
// Short-help sources (for JOV2.HLP):
//   .context N ...  starts the text shown for the contexts N (1 to 2999)
//   .title TEXT     the box title (default: none), at most 44 characters
//   any other line  a line of the text, at most 56 characters
// In text, titles and names:
//   @#ddd           the code page 437 character of that decimal code
//   @@              "@"; an "@" before anything else is itself
// In topic text only:
//   @*              switches bold text on or off (off again by the topic's end)
//   @{NAME}         a link to the topic NAME
// Topics are browsed in the order they are written, across the sources.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::hlpc {

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string text;
  std::string Format() const;  // "file:line: text"
};
using Diagnostics = std::vector<Diagnostic>;

// A character of decoded text, or the bold switch.
inline constexpr int kBoldMark = -1;
using MarkedLine = std::vector<int>;

struct Place {
  std::string file;
  int line = 0;
};

struct TopicSource {
  std::vector<std::string> names;  // code page 437; the first is the title by default
  std::vector<Place> namePlaces;
  std::string title;
  std::vector<MarkedLine> lines;
  std::vector<int> lineNumbers;  // in place.file
  Place place;
};

struct ShortSource {
  std::vector<int> contexts;
  std::string title;
  std::vector<MarkedLine> lines;
  Place place;
};

inline constexpr size_t kTopicLineWidth = 73;  // the narrowest help window
inline constexpr size_t kTopicTitleWidth = 76;
// An edit window holds 32756 / LineLength rows (248 at the widest); the
// end mark takes the row after the last line.
inline constexpr size_t kMaxTopicLines = 247;
inline constexpr size_t kShortTitleWidth = 44;  // leaves room for "(1 of 9) "

// Each appends what it found in `text` (the contents of `file`); problems
// go to `problems`, and reading goes on so that all are reported at once.
void ParseTopicSource(std::string_view file, std::string_view text, std::vector<TopicSource>& topics,
                      Diagnostics& problems);
void ParseShortSource(std::string_view file, std::string_view text, std::vector<ShortSource>& texts,
                      Diagnostics& problems);

// Checks across all sources: duplicate names and contexts, links to topics
// that none of them has.
void CheckTopics(const std::vector<TopicSource>& topics, Diagnostics& problems);
void CheckShortTexts(const std::vector<ShortSource>& texts, Diagnostics& problems);

}  // namespace jov::hlpc
