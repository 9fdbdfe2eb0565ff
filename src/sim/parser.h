#pragma once
// Calculator text to objects. Comments ("@" to the next "@" or the line's
// end) are dropped; structure words are checked and built into their
// program structures; local names are told from global ones.

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/errors.h"
#include "sim/object.h"

namespace jov::sim {

struct ParseOptions {
  char fractionMark = '.';
  int binaryBase = 10;  // base of "# 123" without a base letter
};

struct ParseResult {
  CalcError error = CalcError::None;
  size_t errorOffset = 0;  // where the offending token begins
};

// A command line: objects and structures as a program body.
[[nodiscard]] ParseResult ParseCommandLine(std::string_view text, const ParseOptions& opt, Block& out);

// Exactly one object (a directory "DIR ... END" included).
[[nodiscard]] ParseResult ParseOneObject(std::string_view text, const ParseOptions& opt, Object& out);

// The text after the "%%VX:" header, if the first line carries one, and the
// options and translation code it names. No header: the whole text, with
// the options and code as given.
struct TransferHeader {
  bool present = false;
  int transio = 3;
  char angle = 'D';
  char fractionMark = '.';
};
std::string_view SplitTransferHeader(std::string_view text, TransferHeader& header);

// A name the parser reads back as that same variable name: one word that is
// neither a number nor a command nor a structure word. Only such names are
// stored, so that every memory written reads again.
bool IsVariableName(const std::string& name);

// The Kermit error message of a refused text: "Invalid Syntax", a line end,
// character 134 and the text from the offending token to the end of its
// line.
std::string SyntaxErrorMessage(std::string_view text, size_t offset);

}  // namespace jov::sim
