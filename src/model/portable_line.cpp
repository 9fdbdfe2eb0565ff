#include "model/portable_line.h"

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

bool IsPrintableAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// Without a backslash in it, every character has its own escape.
void EncodeCharacters(std::string_view line, std::string& out) {
  const CharOptions anyScreen;
  out.clear();
  out.reserve(line.size() + 16);
  for (unsigned char c : line) {
    if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
    } else {
      out.append(PcCharToPortable(c, true, anyScreen).View());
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
  // Printable ASCII, escapes included, is its own portable form.
  bool ascii = IsPrintableAscii(line);
  bool backslash = line.find('\\') != std::string_view::npos;
  bool comment = commentAlign > 0 && line.find('@') != std::string_view::npos;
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
  CharOptions options;
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.append(PcCharToPortable(c, true, options).View());
  return out;
}

}  // namespace jov
