#include "model/portable_line.h"

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

bool IsPlainAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 32 || c > 126 || c == '\\') return false;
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
  bool plain = IsPlainAscii(line);
  bool comment = commentAlign > 0 && line.find('@') != std::string_view::npos;
  if (plain && !comment) return line;
  if (plain) {
    scratch.assign(line);
  } else {
    scratch = EncodePortable(line);
    KeepBackslashApart(scratch);
  }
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
