#pragma once
// The serial ports present on the machine, as a user would choose them:
// the stable names under /dev/serial/by-id first (with the device each
// stands for), then USB adapters (ttyUSB*, ttyACM*), then built-in ports
// (ttyS* with hardware behind them).

#include <string>
#include <vector>

namespace jov::jovkerm {

struct PortEntry {
  std::string path;    // what `set port` takes
  std::string device;  // for a by-id name: the device it leads to ("/dev/ttyUSB0")
};

// devDir and sysTtyDir are "/dev" and "/sys/class/tty" on a real machine.
std::vector<PortEntry> ListPorts(const std::string& devDir = "/dev", const std::string& sysTtyDir = "/sys/class/tty");

// "/dev/serial/by-id/usb-FTDI-if00-port0 (ttyUSB0), /dev/ttyUSB0", or
// "none found". Brief: the devices alone, without their long stable names
// (for an error line, which must stay short).
std::string DescribePorts(const std::vector<PortEntry>& ports, bool brief = false);

}  // namespace jov::jovkerm
