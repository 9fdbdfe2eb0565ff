#include "model/portable_line.h"

#include <array>
#include <cstdint>

#include "model/plain_run.h"
#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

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
  for (size_t i = 0; i < line.size();) {
    size_t run = PlainRunLength(line.substr(i), false);
    out.append(line.substr(i, run));
    i += run;
    if (i < line.size()) out.append(pieces[static_cast<unsigned char>(line[i++])].View());
  }
}

bool IsPrintable(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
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
  // A line of plain characters is its own portable form.
  const size_t plain = PlainRunLength(line, commentAlign > 0);
  if (plain == line.size()) return line;
  std::string_view rest = line.substr(plain);
  bool ascii = IsPrintable(rest);
  bool backslash = rest.find('\\') != std::string_view::npos;
  bool comment = commentAlign > 0 && rest.find('@') != std::string_view::npos;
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
