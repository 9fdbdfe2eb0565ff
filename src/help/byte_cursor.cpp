/*
 * Reads little-endian numbers and strings from memory, moving the position forward after each
 * success. The first failure sticks: the wider reads are built on U8, so every later read fails
 * too.
 */
#include "help/byte_cursor.h"

namespace jov::help {

ByteCursor::ByteCursor(std::string_view data, uint32_t position)
    : data_(data), position_(position), failed_(position > data.size()) {}

bool ByteCursor::U8(uint8_t& value) {
  if (failed_ || position_ >= data_.size()) {
    failed_ = true;
    return false;
  }
  value = static_cast<uint8_t>(data_[position_++]);
  return true;
}

bool ByteCursor::U16(uint16_t& value) {
  uint8_t low = 0;
  uint8_t high = 0;
  if (!U8(low) || !U8(high)) return false;
  // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
  value = static_cast<uint16_t>(low | (high << 8));
  return true;
}

bool ByteCursor::U32(uint32_t& value) {
  uint16_t low = 0;
  uint16_t high = 0;
  if (!U16(low) || !U16(high)) return false;
  value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
  return true;
}

bool ByteCursor::Bytes(size_t count, std::string& out) {
  // Subtracting cannot wrap because the position never passes the end while the cursor has not
  // failed, whereas adding a huge `count` to the position could overflow.
  if (failed_ || data_.size() - position_ < count) {
    failed_ = true;
    return false;
  }
  out.assign(data_.substr(position_, count));
  position_ += count;
  return true;
}

bool ByteCursor::CString(std::string& out) {
  if (failed_) return false;
  size_t end = data_.find('\0', position_);
  if (end == std::string_view::npos) {
    failed_ = true;
    return false;
  }
  out.assign(data_.substr(position_, end - position_));
  position_ = end + 1;
  return true;
}

}  // namespace jov::help
