#include "model/portable_line.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

// Printable ASCII only (32 to 126), tested eight characters at a time.
bool AllPrintable(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    uint64_t below = (x - kOnes * 32) & ~x;  // high bit set where a byte is under 32
    // (carries only ever add marks next to a byte that is marked anyway)
    uint64_t above = (x + kOnes) | x;       // high bit set where a byte is 127 or more
    if ((below | above) & kHigh) return false;
  }
  for (; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c > 126) return false;
  }
  return true;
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

// Without a backslash in it, every character has its own escape.
void EncodeCharacters(std::string_view line, std::string& out) {
  const std::array<TextPiece, 256>& pieces = PortablePieces();
  out.clear();
  out.reserve(line.size() + 16);
  for (unsigned char c : line) {
    if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
    } else {
      out.append(pieces[c].View());
    }
  }
}

// In an application file "\@" and "\/" read as the escapes of "@" and
// "/"; a backslash standing for itself before them goes as "\092".
void KeepBackslashApart(std::string& text) {
  for (size_t i = text.find('\\'); i != std::string::npos && i + 1 < text.size(); i = text.find('\\', i + 1)) {
    char next = text[i + 1];
    if (next == '@' || next == '/') {
      text.replace(i, 1, "\\092");
      i += 3;
    } else if (next == '\\') {
      ++i;  // an escape "\\": both belong to it
    }
  }
}

}  // namespace

std::string_view PortableLine(std::string_view line, size_t maxLength, int commentAlign, std::string& scratch) {
  bool ascii = AllPrintable(line);
  bool backslash = line.find('\\') != std::string_view::npos;
  bool comment = commentAlign > 0 && line.find('@') != std::string_view::npos;
  // Printable ASCII, escapes included, is its own portable form.
  if (ascii && !backslash && !comment) return line;
  if (ascii) {
    scratch.assign(line);
  } else if (!backslash) {
    EncodeCharacters(line, scratch);
  } else {
    scratch = EncodePortable(line);  // it also keeps lone backslashes apart
  }
  if (backslash) KeepBackslashApart(scratch);
  if (comment) AlignComment(scratch, static_cast<int>(maxLength), commentAlign);
  return scratch;
}

std::string PortableText(std::string_view text) {
  std::string out = EncodePortable(text);
  KeepBackslashApart(out);
  return out;
}

}  // namespace jov
