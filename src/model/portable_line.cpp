#include "model/portable_line.h"

#include <array>
#include <cstdint>

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

// What a line holds, found in one pass: characters that need an escape,
// backslashes, comment signs.
enum : uint8_t { kOther = 1, kBackslash = 2, kAt = 4 };
constexpr std::array<uint8_t, 256> kCharKinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) kinds[static_cast<size_t>(c)] = (c < 32 || c > 126) ? kOther : 0;
  kinds['\\'] = kBackslash;
  kinds['@'] = kAt;
  return kinds;
}();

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
  unsigned kinds = 0;
  for (unsigned char c : line) kinds |= kCharKinds[c];
  bool ascii = !(kinds & kOther);
  bool backslash = kinds & kBackslash;
  bool comment = commentAlign > 0 && (kinds & kAt);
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
