/*
 * Reads and writes text with DOS line ends over a DosFile. The reader pulls chunks into buffer_
 * and hands them out from pos_, turning CR LF into a newline and stopping at Ctrl+Z; ReadLine
 * builds on ReadChar, which builds on NextByte and Fill. The writer turns each newline into CR LF.
 * Both keep the first failure in status_, so that Close can still report it.
 */
#include <array>

#include "platform/dos_file.h"

namespace jov::platform {
namespace {
constexpr char kCtrlZ = 0x1A;
constexpr size_t kChunk = 4096;
}  // namespace

DosStatus TextFileReader::Open(const FileSystem& fs, std::string_view dosPath) {
  buffer_.clear();
  pos_ = 0;
  eof_ = false;
  status_ = file_.Open(fs, dosPath, DosFile::Mode::Read);
  if (Failed(status_)) eof_ = true;
  return status_;
}

bool TextFileReader::Fill() {
  if (eof_) return false;
  std::array<char, kChunk> chunk{};
  size_t got = 0;
  if (DosStatus s = file_.Read(chunk.data(), chunk.size(), got); Failed(s)) {
    status_ = s;
    eof_ = true;
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  buffer_.erase(0, pos_);
  pos_ = 0;
  buffer_.append(chunk.data(), got);
  return true;
}

int TextFileReader::NextByte() {
  if (pos_ >= buffer_.size() && !Fill()) return -1;
  const char c = buffer_[pos_++];
  if (c == kCtrlZ) {
    eof_ = true;  // nothing after Ctrl+Z belongs to the text
    buffer_.clear();
    pos_ = 0;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

int TextFileReader::ReadChar() {
  const int c = NextByte();
  if (c != '\r') return c;
  // The LF may sit in the next chunk, so the buffer is refilled before looking. A CR without LF
  // comes back as itself, and the byte after it stays unread.
  if (pos_ >= buffer_.size() && !Fill()) return '\r';
  if (buffer_[pos_] != '\n') return '\r';
  ++pos_;
  return '\n';
}

bool TextFileReader::ReadLine(std::string& line) {
  line.clear();
  int c = ReadChar();
  // Only an end before the first character means no line: "a\nb" gives "a", then "b", then false.
  if (c < 0) return false;
  while (c >= 0 && c != '\n') {
    line += static_cast<char>(c);
    c = ReadChar();
  }
  return true;
}

DosStatus TextFileReader::Close() {
  const DosStatus closed = file_.Close();
  eof_ = true;
  buffer_.clear();
  pos_ = 0;
  return Failed(status_) ? status_ : closed;
}

DosStatus TextFileWriter::Open(const FileSystem& fs, std::string_view dosPath, DosFile::Mode mode) {
  status_ = file_.Open(fs, dosPath, mode);
  return status_;
}

DosStatus TextFileWriter::Write(std::string_view text) {
  if (Failed(status_)) return status_;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      status_ = file_.Write(text.substr(start));
      break;
    }
    status_ = file_.Write(text.substr(start, end - start));
    if (!Failed(status_)) status_ = file_.Write("\r\n");
    if (Failed(status_)) break;
    start = end + 1;
  }
  return status_;
}

DosStatus TextFileWriter::WriteLine(std::string_view line) {
  if (Write(line) == DosStatus::Ok) status_ = file_.Write("\r\n");
  return status_;
}

DosStatus TextFileWriter::Close() {
  // A file that failed to open reports why; a second Close gives InvalidHandle if nothing failed
  // earlier.
  if (!file_.IsOpen()) return Failed(status_) ? status_ : DosStatus::InvalidHandle;
  const DosStatus closed = file_.Close();
  if (!Failed(status_)) status_ = closed;
  return status_;
}

}  // namespace jov::platform
