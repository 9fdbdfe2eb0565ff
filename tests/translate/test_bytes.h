#pragma once
// PC text with characters above 127, written by code.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace jov::test {

// A string of the given bytes; a string literal in between is appended as
// it stands: Pc({'A', 174, 'B'}).
inline std::string Pc(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text += static_cast<char>(static_cast<uint8_t>(b));
  return text;
}

}  // namespace jov::test
