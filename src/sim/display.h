#pragma once
// Objects to calculator text: the one-line form of the stack display and
// of →STR, and the readable layout of a variable sent as a file.

#include <string>

#include "sim/object.h"

namespace jov::sim {

struct DisplayOptions {
  char fractionMark = '.';
  int binaryBase = 10;
};

// One line (a string's own line ends stay inside it). A name on its own
// shows quoted ('X').
std::string DisplayObject(const Object& o, const DisplayOptions& opt);

// Lines ended by LF: each structure word on its own line, blocks indented
// by two blanks.
std::string LayoutObject(const Object& o, const DisplayOptions& opt);

}  // namespace jov::sim
