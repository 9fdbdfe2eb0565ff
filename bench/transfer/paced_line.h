#pragma once
// A serial line of a given baud rate between two pseudo-terminals: what one
// side writes reaches the other no faster than the line would carry it,
// in both directions at once, as on a real port. The Kermit programs open
// Device(); the far end is a device already served (vexsim's).

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace jov::bench {

class PacedLine {
 public:
  PacedLine(const std::filesystem::path& farDevice, int baud);
  ~PacedLine();
  PacedLine(const PacedLine&) = delete;
  PacedLine& operator=(const PacedLine&) = delete;

  bool Ok() const { return near_ >= 0 && far_ >= 0; }
  // The device the near side's programs open.
  const std::string& Device() const { return device_; }

 private:
  void Relay();

  int near_ = -1;      // master of our own pseudo-terminal
  int nearHeld_ = -1;  // its slave, held open so that clients may come and go
  int far_ = -1;       // the far device, opened as its client
  std::string device_;
  double bytesPerSecond_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace jov::bench
