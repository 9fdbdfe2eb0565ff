#pragma once
// PackedText: a text in memory as lines, each ended by a NUL byte, the
// whole ended by one byte 0x01. Variable texts, the clipboard, macro texts
// and every block inserted into an edit window travel in this form. A line
// never holds a NUL or a 0x01. "No text" is the empty object.

#include <cstddef>
#include <string>
#include <string_view>

#include "status/messages.h"

namespace jov {

class PackedText {
 public:
  static constexpr char kLineEnd = '\0';
  static constexpr char kTextEnd = '\x01';

  PackedText() = default;

  // Builds a text from its packed bytes (lines with NUL, then 0x01), as an
  // edit window stores its grid; -301 when memory is short.
  [[nodiscard]] ErrorCode Assign(std::string_view packed);

  bool HasText() const { return !data_.empty(); }
  // The packed bytes, the end mark included; empty when there is no text.
  std::string_view Bytes() const { return data_; }
  // Offset of the end mark plus one; 0 when there is no text.
  size_t Length() const { return data_.size(); }
  size_t LineCount() const;

  // Appends one line; -301 when memory is short, and the text is then lost
  // (as the editor expects of a failed append).
  [[nodiscard]] ErrorCode AppendLine(std::string_view line);
  // Gives back the room a growing text reserved.
  void ShrinkToFit();

  // The lines in order.
  class LineIterator {
   public:
    LineIterator(const char* at, const char* end) : at_(at), end_(end) { Settle(); }
    std::string_view operator*() const { return line_; }
    LineIterator& operator++() {
      at_ += line_.size() + 1;
      Settle();
      return *this;
    }
    bool operator!=(const LineIterator& other) const { return at_ != other.at_; }

   private:
    void Settle();
    const char* at_;
    const char* end_;
    std::string_view line_;
  };
  LineIterator begin() const;
  LineIterator end() const;

 private:
  std::string data_;
};

}  // namespace jov
