#pragma once
// The pseudo-terminal that stands in for the calculator's serial line. We
// keep the master and hold the slave open ourselves, so that the line
// survives every client closing and reopening it (the master never sees a
// hang-up), and so that the line is raw before the first client comes.

#include <string>

namespace jov::sim {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // False with `error` set when no pseudo-terminal can be had.
  [[nodiscard]] bool Open(std::string& error);

  int Master() const { return master_; }
  const std::string& Device() const { return device_; }

  // A client that asked for exclusive use (as a Kermit program does) would
  // lock every later client out, since the line never closes for good:
  // exclusive use is dropped again whenever the server looks at the line.
  void AllowReopen() const;

  // PATH as a symlink to the device, made atomically; removed again by
  // the destructor.
  [[nodiscard]] bool Link(const std::string& path, std::string& error);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
  std::string link_;
};

}  // namespace jov::sim
