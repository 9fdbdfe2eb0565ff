#pragma once
// The serial line through termios: raw, 8 bits, the local line (CLOCAL),
// exclusive while open. A pseudo-terminal is a serial port like any other.

#include <cstdint>
#include <span>
#include <string>

namespace jov::jovkerm {

enum class FlowControl : uint8_t { None, XonXoff, RtsCts };

struct LineSettings {
  uint32_t baud = 9600;
  FlowControl flow = FlowControl::None;
};

// The result of one read or write on the line.
enum class LineStatus : uint8_t { Ok, WouldBlock, Closed, Failed };

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // false with `error` set ("No such file or directory", ...).
  bool Open(const std::string& device, const LineSettings& settings, std::string& error);
  bool Apply(const LineSettings& settings, std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& device() const { return device_; }

  LineStatus Read(std::span<uint8_t> buffer, size_t& got);
  LineStatus Write(std::span<const uint8_t> bytes, size_t& written);
  void DiscardInput();

 private:
  int fd_ = -1;
  std::string device_;
};

// A baud rate the line can be set to; false for anything else.
bool IsSupportedBaud(uint32_t baud);

}  // namespace jov::jovkerm
