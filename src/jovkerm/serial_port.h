#pragma once
// The serial line through termios: raw, 8 data bits (parity is done in
// software), no flow control unless set, modem signals ignored (CLOCAL: no
// wait for carrier), DTR kept up on close unless a hang-up is asked for.
// Locked while open (a lock file and flock, see port_lock.h) and exclusive.
// A pseudo-terminal is a serial port like any other.

#include <cstdint>
#include <span>
#include <string>

#include "jovkerm/port_lock.h"

namespace jov::jovkerm {

enum class FlowControl : uint8_t { None, XonXoff, RtsCts };

struct LineSettings {
  uint32_t baud = 9600;
  FlowControl flow = FlowControl::None;
  bool hangupOnExit = false;  // drop DTR when the port is closed
};

// The result of one read or write on the line.
enum class LineStatus : uint8_t { Ok, WouldBlock, Closed, Failed };

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  // false with `error` set to the reason in a user's terms ("no such
  // device (ports present: ...)", "in use by process 12 (kermit)", ...).
  // `note` may tell something worth knowing that is no failure.
  bool Open(const std::string& device, const LineSettings& settings, std::string& error, std::string& note);
  bool Apply(const LineSettings& settings, std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& device() const { return device_; }
  const std::string& lockFile() const { return lock_.lockFile(); }

  LineStatus Read(std::span<uint8_t> buffer, size_t& got);
  LineStatus Write(std::span<const uint8_t> bytes, size_t& written);
  void DiscardInput();

 private:
  int fd_ = -1;
  std::string device_;
  PortLock lock_;
};

// A baud rate the line can be set to; false for anything else.
bool IsSupportedBaud(uint32_t baud);

}  // namespace jov::jovkerm
