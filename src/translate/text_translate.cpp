#include "translate/text_translate.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "translate/plain_run.h"

namespace jov {
namespace {

bool IsDigraphStart(char c) {
  return c == '!' || c == '-' || c == '<' || c == '=' || c == '>';
}

// A backslash that starts no escape stands for itself. Whatever follows it
// in the output (an escape, or a character that an escape became) must not
// turn it into the start of one; where it would, it goes as "\092".
bool JoinsLoneBackslash(std::string_view fromBackslash) { return EscapeLength(fromBackslash.substr(0, 4)) != 1; }

// Works from the end, so the positions before each replacement stay valid.
void KeepLoneBackslashes(std::string& out, const std::vector<size_t>& lone) {
  for (auto it = lone.rbegin(); it != lone.rend(); ++it) {
    if (JoinsLoneBackslash(std::string_view(out).substr(*it))) out.replace(*it, 1, "\\092");
  }
}

// Every PC character as it is written for the calculator (with force the
// rendering does not depend on the screen).
const std::array<TextPiece, 256>& PortablePieces() {
  static const std::array<TextPiece, 256> pieces = [] {
    std::array<TextPiece, 256> table{};
    const CharOptions anyScreen;
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = PcCharToPortable(static_cast<uint8_t>(c), true, anyScreen);
    return table;
  }();
  return pieces;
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

void EncodePortable(std::string_view pcText, std::string& out) {
  const std::array<TextPiece, 256>& pieces = PortablePieces();
  // No character takes more than four: room for that, written into, and
  // the rest cut off.
  out.resize(4 * pcText.size());
  char* const start = out.data();
  char* to = start;
  std::vector<size_t> lone;
  size_t i = 0;
  while (i < pcText.size()) {
    const size_t run = PlainRunLength(pcText.substr(i), false);
    std::memcpy(to, pcText.data() + i, run);
    to += run;
    i += run;
    if (i == pcText.size()) break;
    const auto c = static_cast<unsigned char>(pcText[i]);
    if (c == '\\') {
      // Escapes are ASCII already and go as they stand.
      auto consumed = static_cast<size_t>(ParseEscapeToCalc(pcText.substr(i, 4)).consumed);
      if (consumed == 1) lone.push_back(static_cast<size_t>(to - start));
      std::memcpy(to, pcText.data() + i, consumed);
      to += consumed;
      i += consumed;
    } else {
      const TextPiece& piece = pieces[c];
      std::memcpy(to, piece.bytes.data(), 4);
      to += piece.length;
      ++i;
    }
  }
  out.resize(static_cast<size_t>(to - start));
  KeepLoneBackslashes(out, lone);
}

std::string EncodePortable(std::string_view pcText) {
  std::string out;
  EncodePortable(pcText, out);
  return out;
}

bool IsPortable(std::string_view pcText) {
  size_t i = PlainRunLength(pcText, false);
  while (i < pcText.size()) {
    auto c = static_cast<unsigned char>(pcText[i]);
    if (c < 32 || c > 126) return false;
    if (c != '\\') {
      ++i;
      continue;
    }
    // The text after an ASCII backslash is written as it stands, so a lone
    // one is kept apart exactly when the text itself joins it.
    std::string_view escape = pcText.substr(i, 4);
    int consumed = ParseEscapeToCalc(escape).consumed;
    if (consumed == 1 && JoinsLoneBackslash(escape)) return false;
    i += static_cast<size_t>(consumed);
  }
  return true;
}

}  // namespace jov
