/*
 * Classifies single bytes by fixed ASCII ranges and builds the blank test and the trimming of a
 * line on them.
 */
#include "translate/line_text.h"

namespace jov {
namespace {

bool IsWhiteSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// With a signed parameter, codes from 128 up would be negative and count as below 32.
bool IsControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsWhiteSpace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void TrimSet(std::string& text, std::string_view set) {
  auto trimmed = [&](char c) {
    auto u = static_cast<unsigned char>(c);
    return IsWhiteSpace(u) || IsControl(u) || set.find(c) != std::string_view::npos;
  };
  size_t end = text.size();
  while (end > 0 && trimmed(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && trimmed(text[start])) ++start;
  // The tail goes first: cutting the front would shift `end`.
  text.erase(end);
  text.erase(0, start);
}

std::string PadCopy(std::string_view text, char fill, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, fill);
  return out;
}

}  // namespace jov
