// The binary image reader: a variable sent with flag -35 set, and the
// archive of user memory a restore brings back. The first byte picks what
// the rest is: the image itself, or calculator text whose object is
// written as an image first.
//
// Properties: an image that reads is written again as an image that reads
// to the same object and writes the same bytes; every object the text
// reader makes goes through an image unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/binary_image.h"
#include "sim/display.h"
#include "sim/parser.h"

namespace {

using namespace jov::sim;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Writes `o` as an image and reads it back: the same object, and the same
// bytes when written again.
void CheckImageOf(const Object& o) {
  const std::string image = WriteBinaryImage(o);
  Check(IsBinaryImage(image));
  Object back;
  Check(ReadBinaryImage(image, back) == CalcError::None);
  Check(SameObject(o, back) || (o.type == ObjType::Real && o.real != o.real && back.real != back.real));
  Check(WriteBinaryImage(back) == image);
  const DisplayOptions opt;
  Check(DisplayObject(back, opt) == DisplayObject(o, opt));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  Object o;
  if (data[0] & 1) {
    if (ParseOneObject(rest, ParseOptions{}, o).error != CalcError::None) return 0;
  } else {
    CalcError e = ReadBinaryImage(rest, o);
    Check(e == CalcError::None || e == CalcError::InvalidSyntax);
    if (e != CalcError::None) return 0;
    Check(IsBinaryImage(rest));
  }
  Check(NestingDepth(o) <= kMaxObjectDepth);
  CheckImageOf(o);
  return 0;
}
