#pragma once
// Reading a help file held in memory. Every read checks that it stays
// inside the file; a read past the end fails and leaves the cursor failed,
// so a damaged offset or a chain without its end is a read error, never a
// look outside the file.

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::help {

class ByteCursor {
 public:
  ByteCursor(std::string_view data, uint32_t position);

  bool U8(uint8_t& value);
  bool U16(uint16_t& value);
  bool U32(uint32_t& value);
  bool Bytes(size_t count, std::string& out);
  // The bytes up to the next 0 byte, which is consumed.
  bool CString(std::string& out);

  bool Failed() const { return failed_; }

 private:
  std::string_view data_;
  size_t position_;
  bool failed_;
};

}  // namespace jov::help
