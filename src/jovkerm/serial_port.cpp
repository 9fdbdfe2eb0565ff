/*
 * Opens, sets up, reads and writes one serial line without waiting on it. Open takes the lock
 * file, the descriptor, the device lock and the line settings in turn, and a step that fails gives
 * back what the earlier ones took. A negative fd_ means closed; Apply, Read, Write and
 * DiscardInput do not check it, so they need a successful Open first.
 */
#include "jovkerm/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "jovkerm/port_errors.h"

namespace jov::jovkerm {

namespace {

struct BaudEntry {
  uint32_t baud;
  speed_t speed;
};
constexpr BaudEntry kBauds[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                                {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

speed_t SpeedOf(uint32_t baud) {
  for (const BaudEntry& e : kBauds)
    if (e.baud == baud) return e.speed;
  // A rate outside the table, such as 14400, becomes 9600 with no error; IsSupportedBaud tells
  // such rates apart beforehand.
  return B9600;
}

}  // namespace

bool IsSupportedBaud(uint32_t baud) {
  for (const BaudEntry& e : kBauds)
    if (e.baud == baud) return true;
  return false;
}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& device, const LineSettings& settings, std::string& error,
                      std::string& note) {
  Close();
  struct stat st{};
  // Checked before locking, so a mistyped name leaves no lock file behind.
  if (::stat(device.c_str(), &st) != 0) {
    error = ExplainOpenError(device, errno);
    return false;
  }
  // The lock file first, as the other programs do: whoever holds it, the
  // device is not touched.
  if (!lock_.TakeFile(device, error, note)) return false;
  // O_NONBLOCK: no wait for carrier.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // The errno is used before Release, whose own file calls could change it.
    error = ExplainOpenError(device, errno);
    lock_.Release();
    return false;
  }
  if (!::isatty(fd) || !PortLock::TakeDevice(fd, device, error)) {
    // Asked again to learn which test failed: if it was the device lock, TakeDevice has already
    // set the error.
    if (!::isatty(fd)) error = "not a serial port";
    ::close(fd);
    lock_.Release();
    return false;
  }
  // From here on Close undoes everything. Before this it would return at once on the negative fd_,
  // which is why the failures above release the lock themselves.
  fd_ = fd;
  device_ = device;
  // Exclusive use: a second Kermit on the same line would steal packets.
  ::ioctl(fd_, TIOCEXCL);
  if (!Apply(settings, error)) {
    Close();
    return false;
  }
  DiscardInput();
  return true;
}

bool SerialPort::Apply(const LineSettings& settings, std::string& error) {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    error = std::strerror(errno);
    return false;
  }
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  // Cleared first, so that a later Apply leaves nothing of the earlier settings: going from RtsCts
  // to None must drop CRTSCTS. CSIZE is a field of several bits and has to be empty before CS8 is
  // set.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  if (settings.hangupOnExit) t.c_cflag |= HUPCL;
  t.c_cflag |= CS8;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (settings.flow == FlowControl::XonXoff) t.c_iflag |= IXON | IXOFF;
  if (settings.flow == FlowControl::RtsCts) t.c_cflag |= CRTSCTS;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, SpeedOf(settings.baud));
  ::cfsetospeed(&t, SpeedOf(settings.baud));
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // the flock goes with it
  fd_ = -1;
  // Last, so that a program waiting for the lock file to go finds the device already closed.
  lock_.Release();
}

LineStatus SerialPort::Read(std::span<uint8_t> buffer, size_t& got) {
  got = 0;
  const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
  if (n > 0) {
    got = static_cast<size_t>(n);
    return LineStatus::Ok;
  }
  if (n == 0) return LineStatus::Closed;  // the line hung up
  if (errno == EAGAIN || errno == EINTR) return LineStatus::WouldBlock;
  // A pseudo-terminal whose other side went away reads EIO.
  return errno == EIO || errno == ENXIO || errno == ENODEV ? LineStatus::Closed : LineStatus::Failed;
}

LineStatus SerialPort::Write(std::span<const uint8_t> bytes, size_t& written) {
  written = 0;
  const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
  if (n >= 0) {
    // May be less than was asked for; the caller has to send the remainder itself.
    written = static_cast<size_t>(n);
    return LineStatus::Ok;
  }
  if (errno == EAGAIN || errno == EINTR) return LineStatus::WouldBlock;
  return errno == EIO || errno == ENXIO || errno == ENODEV ? LineStatus::Closed : LineStatus::Failed;
}

void SerialPort::DiscardInput() { ::tcflush(fd_, TCIFLUSH); }

}  // namespace jov::jovkerm
