/*
 * Turns packets into line characters and back, and cuts an incoming byte stream into candidate
 * frames. Encoding and decoding share one check builder, so both sides cover the same span, from
 * LEN through the last DATA byte. On the way in, Framer::Feed finds a frame by its length alone,
 * and DecodePacket then verifies the checks. The check type isn't carried in the packet, so the
 * caller must pass the one in force. Only Framer keeps state between calls.
 */
#include "kermit/packet.h"

namespace jov::kermit {

// Folds the sum's bits 6 and 7 back into the low six. A sum of 200 has 3 in those bits, so the
// result is 203 & 63 = 11.
uint8_t Check1(std::span<const uint8_t> bytes) {
  uint32_t s = 0;
  for (uint8_t b : bytes) s += b;
  return static_cast<uint8_t>((s + ((s & 192) >> 6)) & 63);
}

uint16_t Check2(std::span<const uint8_t> bytes) {
  uint32_t s = 0;
  for (uint8_t b : bytes) s += b;
  return static_cast<uint16_t>(s & 07777);
}

uint16_t Crc16(std::span<const uint8_t> bytes) {
  uint16_t crc = 0;
  for (uint8_t b : bytes) {
    crc ^= b;
    // Shifts the low bit out first, with the polynomial in reversed bit order to match.
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

namespace {

// Any type other than 2 or 3 counts as check 1, as in AppendCheck; the two must agree or the
// lengths go wrong.
size_t CheckLength(uint8_t checkType) { return checkType == 2 ? 2 : checkType == 3 ? 3 : 1; }

// covered may point into out: each branch computes its value before the first push_back, which may
// reallocate the buffer.
void AppendCheck(std::span<const uint8_t> covered, uint8_t checkType, std::vector<uint8_t>& out) {
  if (checkType == 2) {
    uint16_t c = Check2(covered);
    out.push_back(ToChar((c >> 6) & 63));
    out.push_back(ToChar(c & 63));
  } else if (checkType == 3) {
    uint16_t c = Crc16(covered);
    // 16 bits go out as 4 + 6 + 6, so each character stays printable.
    out.push_back(ToChar((c >> 12) & 15));
    out.push_back(ToChar((c >> 6) & 63));
    out.push_back(ToChar(c & 63));
  } else {
    out.push_back(ToChar(Check1(covered)));
  }
}

bool Printable(uint8_t c) { return c >= 32 && c < 127; }
// C-Kermit fills a MAXL of 94 to LEN 95, sent as DEL: taken as a length too.
bool LengthChar(uint8_t c) { return c >= 32 && c <= 127; }

}  // namespace

Status EncodePacket(const Packet& packet, const WireFormat& format, std::vector<uint8_t>& out) {
  // Tested before anything is appended, so a refusal leaves out as it was.
  if (packet.seq > 63 || packet.data.size() > kMaxDataLength) return Status::BadArgument;
  const size_t checkLen = CheckLength(format.checkType);
  for (uint8_t i = 0; i < format.padCount; ++i) out.push_back(format.padChar);
  out.push_back(kMark);
  const size_t start = out.size();
  // LEN counts what follows it: SEQ, TYPE, data and check. With check 3, 89 data bytes give 94 and
  // stay basic; 90 make a long packet.
  const size_t basicLen = 2 + packet.data.size() + checkLen;
  if (basicLen <= kBasicMaxLength) {
    out.push_back(ToChar(static_cast<uint32_t>(basicLen)));
    out.push_back(ToChar(packet.seq));
    out.push_back(packet.type);
  } else {
    // Long packet: LEN blank, then LENX1 LENX2 (data + check) and HCHECK.
    const size_t extLen = packet.data.size() + checkLen;
    out.push_back(ToChar(0));
    out.push_back(ToChar(packet.seq));
    out.push_back(packet.type);
    // Base 95 digits: 4096 data bytes with check 3 are 4099, sent as 43 and 14.
    out.push_back(ToChar(static_cast<uint32_t>(extLen / 95)));
    out.push_back(ToChar(static_cast<uint32_t>(extLen % 95)));
    out.push_back(ToChar(Check1(std::span<const uint8_t>(out).subspan(start, 5))));
  }
  out.insert(out.end(), packet.data.begin(), packet.data.end());
  AppendCheck(std::span<const uint8_t>(out).subspan(start), format.checkType, out);
  out.push_back(format.eol);
  return Status::Ok;
}

Status DecodePacket(std::span<const uint8_t> frame, uint8_t checkType, Packet& out) {
  if (frame.size() < 3) return Status::BadPacket;
  if (!LengthChar(frame[0]) || !Printable(frame[1]) || !Printable(frame[2])) return Status::BadPacket;
  const size_t checkLen = CheckLength(checkType);
  const uint32_t len = UnChar(frame[0]);
  size_t headerLen;
  size_t total;  // characters from LEN through the check
  if (len == 0) {
    if (frame.size() < 6 || !Printable(frame[3]) || !Printable(frame[4])) return Status::BadPacket;
    if (UnChar(frame[5]) != Check1(frame.subspan(0, 5))) return Status::BadPacket;
    headerLen = 6;
    total = headerLen + UnChar(frame[3]) * 95 + UnChar(frame[4]);
  } else {
    if (len < 2 + checkLen) return Status::BadPacket;
    headerLen = 3;
    total = 1 + len;
  }
  // An extended length smaller than the check would make the subtraction for dataLen wrap around.
  if (total < headerLen + checkLen) return Status::BadPacket;
  // Trailing bytes after the check (a peer's extra EOL or padding) are
  // tolerated; a frame shorter than its LEN says is damaged.
  if (frame.size() < total) return Status::BadPacket;
  const size_t dataLen = total - headerLen - checkLen;
  if (dataLen > kMaxDataLength) return Status::BadPacket;
  std::vector<uint8_t> check;
  AppendCheck(frame.subspan(0, total - checkLen), checkType, check);
  for (size_t i = 0; i < checkLen; ++i)
    if (check[i] != frame[total - checkLen + i]) return Status::BadPacket;
  // DATA itself may hold any byte but a MARK (bare controls, eighth-bit
  // characters on an 8-bit line): the check vouches for it.
  const uint32_t seq = UnChar(frame[1]);
  if (seq > 63) return Status::BadPacket;
  // out is written only from here on, so a rejected frame leaves it untouched.
  out.seq = static_cast<uint8_t>(seq);
  out.type = frame[2];
  out.data.assign(frame.begin() + static_cast<std::ptrdiff_t>(headerLen),
                  frame.begin() + static_cast<std::ptrdiff_t>(headerLen + dataLen));
  return Status::Ok;
}

bool Framer::Feed(uint8_t byte) {
  if (byte == kMark) {
    inFrame_ = true;
    need_ = 0;
    buffer_.clear();
    return false;
  }
  if (!inFrame_) return false;
  buffer_.push_back(byte);
  // need_ stays 0 until the length is known: one byte for a basic packet, five for a long one.
  // LENX values 1 and 5 give 6 + 95 + 5 = 106.
  if (need_ == 0) {
    const uint8_t len = buffer_[0];
    if (!LengthChar(len) || (len != 32 && UnChar(len) < 3)) {
      inFrame_ = false;  // no packet starts like this
      return false;
    }
    if (len != 32) {
      need_ = 1 + UnChar(len);
    } else if (buffer_.size() == 5) {
      if (buffer_[3] < 32 || buffer_[4] < 32 || buffer_[3] > 126 || buffer_[4] > 126) {
        inFrame_ = false;
        return false;
      }
      need_ = 6 + UnChar(buffer_[3]) * 95 + UnChar(buffer_[4]);
      // Two length characters can claim up to 9030 bytes; this bounds what buffer_ collects before
      // any check is verified.
      if (need_ > kMaxWireLength) {
        inFrame_ = false;
        return false;
      }
    }
  }
  if (need_ == 0 || buffer_.size() < need_) return false;
  inFrame_ = false;
  // Later bytes, such as the EOL, are ignored until the next MARK.
  frame_.swap(buffer_);
  buffer_.clear();
  return true;
}

void Framer::Reset() {
  inFrame_ = false;
  need_ = 0;
  buffer_.clear();
  frame_.clear();
}

}  // namespace jov::kermit
