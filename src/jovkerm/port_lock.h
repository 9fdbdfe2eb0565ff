#pragma once
// Locking a serial port the two ways Linux programs do: a UUCP lock file
// in the lock directory (LCK..ttyUSB0 holding the PID as ten digits, as
// C-Kermit and minicom write it) and flock on the device (as picocom does).
// A lock file whose process is gone is stale and removed.

#include <string>

namespace jov::jovkerm {

// JOVLOCKDIR when set, else /var/lock, else /run/lock.
std::string LockDirectory();
// "LCK..ttyUSB0": the name of the device itself (links such as the names
// under /dev/serial/by-id resolved), as the other programs name it.
std::string LockFileName(const std::string& device);

// Who holds a lock: "process 1234 (kermit)"; empty when no one is known.
std::string LockHolder(int pid);

class PortLock {
 public:
  PortLock() = default;
  PortLock(const PortLock&) = delete;
  PortLock& operator=(const PortLock&) = delete;
  ~PortLock() { Release(); }

  // The lock file, before the device is opened. false with `error` set
  // ("in use by process 1234 (kermit)") when another process holds it. A
  // lock directory that cannot be written is no error: `note` then says so
  // (once per run) and the device lock alone protects the port.
  bool TakeFile(const std::string& device, std::string& error, std::string& note);
  // flock on the opened device; false with `error` set when it is held.
  static bool TakeDevice(int fd, const std::string& device, std::string& error);
  void Release();
  const std::string& lockFile() const { return path_; }

 private:
  std::string path_;  // the lock file we made; empty when none
};

}  // namespace jov::jovkerm
