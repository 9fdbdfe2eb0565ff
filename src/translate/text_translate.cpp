#include "translate/text_translate.h"

#include <utility>
#include <vector>

namespace jov {
namespace {

bool IsDigraphStart(char c) {
  return c == '!' || c == '-' || c == '<' || c == '=' || c == '>';
}

// A backslash that starts no escape stands for itself. Whatever follows it
// in the output (an escape, or a character that an escape became) must not
// turn it into the start of one; where it would, it goes as "\092". Works
// from the end, so the positions before each replacement stay valid.
void KeepLoneBackslashes(std::string& out, const std::vector<size_t>& lone) {
  for (auto it = lone.rbegin(); it != lone.rend(); ++it) {
    if (ParseEscapeToCalc(std::string_view(out).substr(*it, 4)).consumed != 1) {
      out.replace(*it, 1, "\\092");
    }
  }
}

}  // namespace

void TranslateText(std::string_view text, std::string& result, bool digraphs,
                   const CharOptions& options) {
  // Built apart, so that `result` may be the text itself.
  std::string out;
  out.reserve(text.size());
  bool typedDigraphs = digraphs && options.convertSpecialChars;
  std::vector<size_t> lone;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    ConvertedPiece converted;
    if (c == '\\') {
      converted = CanonicalizeEscape(text.substr(i), options);
      if (converted.consumed == 1) lone.push_back(out.size());
    } else if (typedDigraphs && IsDigraphStart(c)) {
      converted = ConvertDigraph(text.substr(i), options);
    } else {
      out += c;
      ++i;
      continue;
    }
    out += converted.piece.View();
    i += static_cast<size_t>(converted.consumed);
  }
  KeepLoneBackslashes(out, lone);
  result = std::move(out);
}

void TranslateText(std::string& text, bool digraphs, const CharOptions& options) {
  TranslateText(text, text, digraphs, options);
}

std::string DecodeToCalc(std::string_view pcText) {
  std::string codes;
  codes.reserve(pcText.size());
  size_t i = 0;
  while (i < pcText.size()) {
    if (pcText[i] == '\\') {
      EscapeCode escape = ParseEscapeToCalc(pcText.substr(i, 4));
      codes += static_cast<char>(escape.code);
      i += static_cast<size_t>(escape.consumed);
    } else {
      codes += static_cast<char>(PcCharToCalc(static_cast<uint8_t>(pcText[i])));
      ++i;
    }
  }
  return codes;
}

std::string EncodePortable(std::string_view pcText) {
  // Force renders every character that has an escape, whatever the screen.
  const CharOptions anyScreen;
  std::string out;
  out.reserve(pcText.size());
  std::vector<size_t> lone;
  size_t i = 0;
  while (i < pcText.size()) {
    if (pcText[i] == '\\') {
      // Escapes are ASCII already and go as they stand.
      auto consumed = static_cast<size_t>(ParseEscapeToCalc(pcText.substr(i, 4)).consumed);
      if (consumed == 1) lone.push_back(out.size());
      out += pcText.substr(i, consumed);
      i += consumed;
    } else {
      out += PcCharToPortable(static_cast<uint8_t>(pcText[i]), true, anyScreen).View();
      ++i;
    }
  }
  KeepLoneBackslashes(out, lone);
  return out;
}

}  // namespace jov
