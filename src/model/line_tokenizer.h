#pragma once
// The characters of one file line as ReadTextLine meets them: runs of
// plain text, tabs, escapes and the other calculator characters, each with
// its PC text and the file characters it took, which go back to the input
// when the line is cut before it.

#include <array>
#include <string_view>

#include "model/text_input.h"

namespace jov {

struct LineToken {
  enum class Kind {
    LineEnd,   // the line feed or the end of the file
    Plain,     // printable ASCII that stands for itself
    Tab,       // its blanks depend on where the line has got to
    Escape,    // a backslash and what it took after it
    CalcChar,  // any other character, as its PC text
  };
  Kind kind = Kind::LineEnd;
  std::string_view text;
  std::string_view raw;
};

class LineTokenizer {
 public:
  LineTokenizer(TextInput& in, const TextLineOptions& options);

  // The next token; a plain run holds at most `runLimit` characters (one
  // at least). Its views hold until the next call.
  LineToken Next(size_t runLimit);
  // Gives the raw characters of the token just read back to the input.
  void PutBack(const LineToken& token);
  // Gives back a character taken earlier in the line.
  void PutBack(char c) { in_.Unget(static_cast<unsigned char>(c)); }
  // True when nothing but the line's end comes next.
  bool LineEndsNext() {
    const int c = in_.Peek();
    return c == TextInput::kEnd || c == '\n';
  }

 private:
  LineToken Escape();
  LineToken Single(int c, bool first);

  TextInput& in_;
  const TextLineOptions& options_;
  const bool slashRule_;
  bool first_ = true;
  bool afterRun_ = false;  // the last token was a run
  std::array<char, 4> raw_{};
  TextPiece piece_;
};

inline LineToken LineTokenizer::Next(size_t runLimit) {
  const bool first = first_;
  first_ = false;
  // The first character is taken alone where a leading "/" is escaped; a
  // run ends where a character that is not plain comes, or at its limit.
  if (!afterRun_ && (!first || !slashRule_)) {
    const std::string_view run = in_.TakePlainRun(runLimit, options_.escape);
    afterRun_ = !run.empty();
    if (afterRun_) return {LineToken::Kind::Plain, run, run};
  }
  afterRun_ = false;
  const int c = in_.Get();
  if (c == TextInput::kEnd || c == '\n') return {};
  if (c == '\\') return Escape();
  return Single(c, first);
}

}  // namespace jov
