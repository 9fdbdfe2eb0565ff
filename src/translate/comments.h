#pragma once
// The calculator's "@" comments in a line of source text.
//
// A comment runs from "@" to the next "@" or to the end of the line; a
// string runs between double quotes and a quoted name between apostrophes,
// and an "@" inside either starts no comment. A trailing comment is one
// still open at the end of its line; the editor and the application file
// keep it at the column of the setting CommentAlign (counted from 1; 0
// switches the placing off).

#include <cstdint>
#include <string>
#include <string_view>

namespace jov {

class CommentScanner {
 public:
  enum State : int16_t { kNormal = 0, kComment = 1, kString = 2, kQuotedName = 3 };

  // 1 when `c` belongs to a comment (its opening and closing "@"
  // included), else 0. A NUL resets the scanner.
  int ScanCommentChar(char c);
  State state() const { return state_; }
  void Reset() { state_ = kNormal; }

 private:
  State state_ = kNormal;
};

// Position of the "@" that opens the line's trailing comment; 0 when there
// is none; -1 when it opens at position 0.
int TrailingCommentPos(std::string_view line);

// Moves the trailing comment towards column `commentAlign`, keeping at
// least two blanks after the code, without letting the line grow beyond
// `maxLength`. A comment that opens the line stays where it is.
void AlignComment(std::string& line, int maxLength, int commentAlign);

// True when AlignComment has nothing to do: the line has no trailing
// comment to place, or it stands at column `commentAlign` already, two
// blanks (or the line's start) after the code.
bool IsCommentAligned(std::string_view line, int commentAlign);

// Removes the alignment blanks before a trailing comment (all but two with
// `keepTwo`): those from `column` on when the comment starts after it;
// with `keepTwo`, those from position 1 on when it starts before it.
// Returns the number removed in the second case (the cursor moves left by
// it), else 0.
int CollapseCommentPadding(std::string& line, int column, bool keepTwo, int commentAlign);

}  // namespace jov
