#include "model/portable_line.h"

#include "translate/comments.h"
#include "translate/text_translate.h"

namespace jov {

std::string_view PortableLine(std::string_view line, size_t maxLength, int commentAlign, std::string& scratch) {
  // Most lines are written as they stand: nothing to escape, the comment
  // (if any) in its place already.
  const bool portable = IsPortable(line);
  if (portable && IsCommentAligned(line, commentAlign)) return line;
  if (portable) {
    scratch.assign(line);
  } else {
    EncodePortable(line, scratch);
  }
  // Escapes are ASCII and hold no "@", so the comment stays where it was.
  AlignComment(scratch, static_cast<int>(maxLength), commentAlign);
  return scratch;
}

}  // namespace jov
