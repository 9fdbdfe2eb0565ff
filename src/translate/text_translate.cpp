#include "translate/text_translate.h"

namespace jov {
namespace {

bool IsDigraphStart(char c) {
  return c == '!' || c == '-' || c == '<' || c == '=' || c == '>';
}

bool IsPrintableAscii(char c) { return c >= 32 && c <= 126; }

constexpr std::string_view kBackslashEscape = "\\092";

}  // namespace

void TranslateText(std::string_view text, std::string& out, bool digraphs,
                   const CharOptions& options) {
  out.clear();
  out.reserve(text.size());
  bool typedDigraphs = digraphs && options.convertSpecialChars;
  // Where a backslash that starts no escape was copied: an escape written
  // right after it would read as "\\" plus plain text.
  size_t loneBackslash = std::string::npos;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\\') {
      ConvertedPiece converted = CanonicalizeEscape(text.substr(i), options);
      if (converted.consumed == 1) loneBackslash = out.size();
      out += converted.piece.View();
      i += static_cast<size_t>(converted.consumed);
    } else if (typedDigraphs && IsDigraphStart(c)) {
      ConvertedPiece converted = ConvertDigraph(text.substr(i), options);
      std::string_view piece = converted.piece.View();
      if (piece.front() == '\\' && loneBackslash != std::string::npos &&
          loneBackslash + 1 == out.size()) {
        out.replace(loneBackslash, 1, kBackslashEscape);
      }
      out += piece;
      i += static_cast<size_t>(converted.consumed);
    } else {
      out += c;
      ++i;
    }
  }
}

void TranslateText(std::string& text, bool digraphs, const CharOptions& options) {
  std::string out;
  TranslateText(text, out, digraphs, options);
  text.swap(out);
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
  for (size_t i = 0; i < pcText.size(); ++i) {
    char c = pcText[i];
    // A backslash that starts no escape, followed by a character that
    // becomes one, would join it as "\\"; it goes as its own escape.
    if (c == '\\' && i + 1 < pcText.size() && !IsPrintableAscii(pcText[i + 1]) &&
        ParseEscapeToCalc(pcText.substr(i, 4)).consumed == 1) {
      out += kBackslashEscape;
      continue;
    }
    out += PcCharToPortable(static_cast<uint8_t>(c), true, anyScreen).View();
  }
  return out;
}

}  // namespace jov
