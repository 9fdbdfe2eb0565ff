/*
 * Turns bytes into the characters of a DATA field and back. EncodeData measures runs, lets
 * EncodeOne prefix a single byte, and appends the result only if it fits; DecodeData reads the
 * prefixes in the order they were written: repeat count, eighth bit, control. Both sides need the
 * same Quoting.
 */
#include "kermit/encoding.h"

#include "kermit/packet.h"

namespace jov::kermit {

namespace {

bool IsControl(uint8_t c7) { return c7 < 32 || c7 == 127; }

// The characters one byte becomes, at most 4 (QBIN QCTL ctl(c) or so).
size_t EncodeOne(uint8_t c, const Quoting& q, uint8_t* out) {
  size_t n = 0;
  uint8_t c7 = c;
  // With '&' and '#' as prefixes, 0x8D becomes "&#M": '&' carries the high bit, '#' the control
  // shift. Without qbin the high bit stays in c7.
  if (q.qbin && (c & 0x80)) {
    out[n++] = q.qbin;
    c7 = c & 0x7F;
  }
  const uint8_t low = c7 & 0x7F;
  if (IsControl(low)) {
    out[n++] = q.qctl;
    out[n++] = Ctl(c7);
  } else if (low == q.qctl || (q.qbin && low == q.qbin) || (q.rept && low == q.rept)) {
    out[n++] = q.qctl;
    out[n++] = c7;
  } else {
    out[n++] = c7;
  }
  return n;
}

}  // namespace

size_t EncodeData(std::span<const uint8_t> in, const Quoting& quoting, size_t capacity,
                  std::vector<uint8_t>& out) {
  size_t i = 0;
  uint8_t one[4];
  while (i < in.size()) {
    size_t run = 1;
    if (quoting.rept) {
      while (i + run < in.size() && in[i + run] == in[i] && run < 94) ++run;
    }
    const size_t n = EncodeOne(in[i], quoting, one);
    // A run pays off from three bytes, or from two that take three characters each.
    const bool useRun = quoting.rept && (run >= 3 || (run == 2 && n >= 3));
    // Two 0x8D bytes cost 5 characters as a run, the repeat prefix, the count and 3, against 6 one
    // by one.
    const size_t need = useRun ? 2 + n : n;
    // capacity covers what out held on entry too, so the result can be 0.
    if (out.size() + need > capacity) break;
    if (useRun) {
      out.push_back(quoting.rept);
      out.push_back(ToChar(static_cast<uint32_t>(run)));
    } else {
      run = 1;
    }
    out.insert(out.end(), one, one + n);
    i += run;
  }
  return i;
}

Status DecodeData(std::span<const uint8_t> in, const Quoting& quoting, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < in.size()) {
    uint8_t c = in[i++];
    size_t count = 1;
    if (quoting.rept && c == quoting.rept) {
      if (i >= in.size()) return Status::BadPacket;
      // The count is one character: '%' stands for 5. It must be followed by the character to
      // repeat.
      count = UnChar(in[i++]);
      if (count < 1 || count > 94 || i >= in.size()) return Status::BadPacket;
      c = in[i++];
    }
    uint8_t high = 0;
    if (quoting.qbin && c == quoting.qbin) {
      if (i >= in.size()) return Status::BadPacket;
      high = 0x80;
      c = in[i++];
    }
    if (c == quoting.qctl) {
      if (i >= in.size()) return Status::BadPacket;
      c = in[i++];
      const uint8_t low = c & 0x7F;
      // A prefixed control letter is ctl()'d back; a prefixed prefix stands
      // for itself.
      if ((low >= 64 && low < 96) || low == '?') c = Ctl(c);
    }
    out.insert(out.end(), count, static_cast<uint8_t>(c | high));
  }
  return Status::Ok;
}

}  // namespace jov::kermit
