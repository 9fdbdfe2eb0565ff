#pragma once
// The text rules of jovkerm's command language: comments, labels, the
// escapes of echo and remote host, and splitting off words. Pure functions,
// so the rules that Jovix's command files depend on are tested directly.

#include <optional>
#include <string>
#include <string_view>

namespace jov::jovkerm {

// A line whose first non-blank character is ';' or '#'.
bool IsCommentLine(std::string_view line);
// ":NAME" (after blanks) gives NAME; other lines nothing.
std::optional<std::string> LabelOf(std::string_view line);

// Drops a trailing comment: a ';' that follows white space, and the white
// space before it. Used for keyword commands (set, echo, if, ...).
std::string StripTrailingComment(std::string_view text);

// One line of a remote host command: "\;" stands for ';', a ';' after white
// space starts a comment. `continues` is set when the line (comment removed)
// ends in '-', which is then dropped: the next line follows on.
std::string RemoteHostLine(std::string_view text, bool& continues);

// echo's backslash codes: "\ddd" (one to three decimal digits, at most 255)
// and "\\"; any other backslash stays as it is.
std::string EchoText(std::string_view text);

// The first blank-separated word and the rest after the blanks that follow
// it (the rest as it stands: no trimming at its end).
struct Split {
  std::string word;
  std::string rest;
};
Split SplitWord(std::string_view text);

std::string Lower(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
bool IsBlank(char c);

}  // namespace jov::jovkerm
