#pragma once
// Command conversions: the calculator's command names, read from the
// *.CMD files, so that a command typed in lower case is written in upper
// case when its line is committed. Commands are kept in lower case in 27
// lists, one per first letter a to z and one for everything else; each
// list is a run of entries, a length byte followed by the text (in the
// letter lists without the first letter, which the list implies).

#include <array>
#include <string>
#include <string_view>

#include "translate/calc_chars.h"

namespace jov {

class CommandWords {
 public:
  enum class LineResult { Added, Ignored, InvalidChar, TooShort };

  // One line of a conversion file: a command in its first word, escapes
  // normalised as the editor normalises typed text (without digraphs).
  LineResult AddLine(std::string_view line, const CharOptions& options);

  // True when the word (in lower case) is a known command.
  bool Contains(std::string_view word) const;
  bool Empty() const;
  // The entries of list 0 (others) or 1 to 26 (a to z).
  const std::string& List(int index) const { return lists_[static_cast<size_t>(index)]; }

  // Upper-cases, in place, every word of normal text (or a piece of a
  // quoted name between operators) that is a known command written
  // without capital letters. Comments and strings are left alone.
  void ConvertCommandWords(std::string& line) const;

 private:
  std::array<std::string, 27> lists_;
};

// Lines of a conversion file are read up to this length.
constexpr size_t kCommandFileLineLength = 160;

}  // namespace jov
