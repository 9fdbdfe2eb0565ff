#pragma once
// Character input of a DOS text file (or of bytes in memory) with the
// reader's small push-back stack, and ReadTextLine, the line reader of the
// application file and of the other text files the transfers read.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "status/messages.h"
#include "translate/calc_chars.h"
#include "translate/plain_run.h"

namespace jov {

class TextInput {
 public:
  static constexpr int kEnd = -1;
  static constexpr size_t kPushBackDepth = 10;

  TextInput() = default;
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // A DOS text file: CR LF reads as LF, Ctrl+Z ends the file.
  [[nodiscard]] platform::DosStatus Open(const platform::FileSystem& fs, std::string_view dosPath);
  // The same decoding over bytes in memory (kept by the caller).
  void OpenBytes(std::string_view bytes);
  [[nodiscard]] platform::DosStatus Close();

  // The next character (0 to 255), or kEnd; kEnd stays until Close.
  int Get() {
    if (depth_ > 0) return stack_[--depth_];
    if (pos_ < len_) {
      unsigned char c = static_cast<unsigned char>(data_[pos_]);
      if (c != '\r' && c != kCtrlZ) {
        ++pos_;
        return c;
      }
    }
    return GetSlow();
  }
  // Takes the run of printable ASCII characters that comes next in the
  // buffer, up to `limit` of them, stopping before a backslash (and before
  // "@" with `stopAtAt`). The view holds until the next Get.
  std::string_view TakePlainRun(size_t limit, bool stopAtAt) {
    const std::string_view rest = Buffered();
    const size_t n = PlainRunLength(rest.substr(0, limit), stopAtAt);
    pos_ += n;
    return rest.substr(0, n);
  }
  // The bytes read ahead into the buffer, as they stand in the file (CR LF
  // not decoded); empty while characters are pushed back.
  std::string_view Buffered() const {
    if (depth_ > 0 || ended_) return {};
    return {data_ + pos_, len_ - pos_};
  }
  // Takes the first `count` bytes of Buffered().
  void Skip(size_t count) { pos_ += count; }
  // The next character without taking it.
  int Peek() {
    if (depth_ > 0) return stack_[depth_ - 1];
    if (pos_ < len_) {
      unsigned char c = static_cast<unsigned char>(data_[pos_]);
      if (c != '\r' && c != kCtrlZ) return c;
    }
    int c = GetSlow();
    Unget(c);
    return c;
  }
  // Puts a character back (last in, first out); false when the stack holds
  // ten already. kEnd is never pushed.
  bool Unget(int c);
  // True when the next Get gives kEnd.
  bool AtEnd();
  bool ReadError() const { return readError_; }

  // CanonicalizeEscape of a backslash and up to three characters after it,
  // remembered: a file uses the same few escapes over and over.
  ConvertedPiece Canonicalize(std::string_view escape, const CharOptions& options);

 private:
  static constexpr unsigned char kCtrlZ = 0x1A;
  static constexpr size_t kChunk = 1 << 16;
  int GetSlow();
  int RawGet();
  bool Refill();

  platform::DosFile file_;
  bool fromFile_ = false;
  std::string buffer_;
  const char* data_ = nullptr;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool ended_ = false;
  bool readError_ = false;
  std::array<int, kPushBackDepth> stack_{};
  size_t depth_ = 0;

  struct Memo {
    uint32_t key = 0;  // 0: empty
    ConvertedPiece piece;
  };
  std::array<Memo, 64> memo_{};
  CharOptions memoOptions_;
};

// How ReadTextLine turns a file line into PC text.
struct TextLineOptions {
  size_t maxLength = 78;      // LineLength for application files
  bool align = true;          // place trailing comments (CommentAlign)
  bool escape = false;        // "@" and a leading "/" become \064 and \047
  // A leading "/" becomes \047 also without `escape`: for the continuation
  // of a cut line, which must not read back as a directive.
  bool protectLeadingSlash = false;
  int tabStops = 2;
  int commentAlign = 41;
  CharOptions chars;
};

// Reads one logical line into `out` as PC text. `continued` is 1 when the
// line was cut (it then ends with "\") and goes on in the next call. At the
// end of the file `out` is empty; callers ask AtEnd first. A read error
// closes the input and gives -307 formatted with `path`.
[[nodiscard]] ErrorCode ReadTextLine(Messages& messages, std::string_view path, TextInput& in, std::string& out,
                                     const TextLineOptions& options, bool& continued);

}  // namespace jov
