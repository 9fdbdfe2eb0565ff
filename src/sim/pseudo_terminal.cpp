/*
 * Opens a master and slave pair, makes the slave raw, and can publish its device name through a
 * symlink. Open has to succeed before Link, because the link points at the name Open stored.
 * Descriptors opened before a failure stay in the object for the destructor to close.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace jov::sim {

PseudoTerminal::~PseudoTerminal() {
  if (!link_.empty()) {
    char target[4096];
    ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
    // Removed only while it still points at this device: another run may have put its own link at
    // the same path.
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == device_) unlink(link_.c_str());
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

bool PseudoTerminal::Open(std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ptsname(master_);
  if (!name) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  device_ = name;
  slave_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    error = "cannot open " + device_ + ": " + std::strerror(errno);
    return false;
  }
  termios t{};
  if (tcgetattr(slave_, &t) == 0) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL;
    tcsetattr(slave_, TCSANOW, &t);
  }
  int flags = fcntl(master_, F_GETFL);
  // A read with nothing waiting then returns at once with EAGAIN instead of stalling the caller.
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  return true;
}

void PseudoTerminal::AllowReopen() const {
  // Exclusive mode belongs to the terminal, not to one descriptor, so our own slave can clear what
  // a client set.
  if (slave_ >= 0) ioctl(slave_, TIOCNXCL);
}

bool PseudoTerminal::Link(const std::string& path, std::string& error) {
  // An old link (of an earlier run) is replaced; anything else stays.
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = path + " exists and is not a link";
    return false;
  }
  // The process number keeps the temporary names of concurrent runs apart.
  std::string temp = path + ".vexsim-" + std::to_string(getpid());
  unlink(temp.c_str());
  if (symlink(device_.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot make the link " + path + ": " + std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  link_ = path;
  return true;
}

}  // namespace jov::sim
