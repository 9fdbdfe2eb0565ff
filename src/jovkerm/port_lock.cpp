#include "jovkerm/port_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "jovkerm/exit_cleanup.h"
#include "platform/environment.h"

namespace jov::jovkerm {

namespace {

// A lock file still being written by its maker may be empty for a moment.
constexpr time_t kUnreadableGraceSeconds = 5;

bool gNotedDirectory = false;

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The PID in a lock file: ten digits and a line end (HDB), or the four
// binary bytes of old UUCP. 0 when there is none.
int ReadLockPid(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool ascii = text.find_first_not_of(" 0123456789\n") == std::string::npos;
  if (!ascii && text.size() == sizeof(int)) {
    int pid = 0;
    std::memcpy(&pid, text.data(), sizeof pid);
    return pid > 0 ? pid : 0;
  }
  const long pid = std::strtol(text.c_str(), nullptr, 10);
  return pid > 0 && pid <= INT_MAX ? static_cast<int>(pid) : 0;
}

bool ProcessAlive(int pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The process of a flock held on the device, from /proc/locks.
int FlockHolder(const std::string& device) {
  struct stat st{};
  if (::stat(device.c_str(), &st) != 0) return 0;
  std::ifstream in("/proc/locks");
  for (std::string line; std::getline(in, line);) {
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF"
    std::istringstream f(line);
    std::string index, kind, mode, access, where;
    int pid = 0;
    if (!(f >> index >> kind >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) continue;
    if (inode == st.st_ino && major == ::major(st.st_dev) && minor == ::minor(st.st_dev)) return pid;
  }
  return 0;
}

}  // namespace

std::string LockDirectory() {
  const auto fromEnv = platform::GetEnvironment("JOVLOCKDIR");
  if (fromEnv && !fromEnv->empty()) return *fromEnv;
  return IsDirectory("/var/lock") || !IsDirectory("/run/lock") ? "/var/lock" : "/run/lock";
}

std::string LockFileName(const std::string& device) {
  char resolved[PATH_MAX];
  std::string path = ::realpath(device.c_str(), resolved) ? std::string(resolved) : device;
  const size_t cut = path.find_last_of('/');
  return "LCK.." + (cut == std::string::npos ? path : path.substr(cut + 1));
}

std::string LockHolder(int pid) {
  if (pid <= 0) return {};
  std::string text = "process " + std::to_string(pid);
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (std::getline(comm, name) && !name.empty()) text += " (" + name + ")";
  return text;
}

bool PortLock::TakeFile(const std::string& device, std::string& error, std::string& note) {
  Release();
  const std::string dir = LockDirectory();
  const std::string path = dir + "/" + LockFileName(device);
  // A fresh name made exclusively: the lock directory is often writable by
  // all, and a name known in advance could be a planted link.
  std::string temp = dir + "/LTMP.XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) temp.clear();
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
  // Others read the PID from it.
  const bool written = fd >= 0 && ::fchmod(fd, 0644) == 0 && ::write(fd, text, static_cast<size_t>(n)) == n;
  const int writeError = errno;
  if (fd >= 0) ::close(fd);
  if (!written) {
    if (!temp.empty()) ::unlink(temp.c_str());
    if (!gNotedDirectory) {
      gNotedDirectory = true;
      note = "Note: no lock file for the port, the lock directory " + dir + " cannot be written (" +
             std::strerror(writeError) + "); the port is locked on the device only";
    }
    return true;
  }
  // link() makes the lock appear whole or not at all.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool made = ::link(temp.c_str(), path.c_str()) == 0;
    if (!made && errno != EEXIST) break;
    const int pid = made ? 0 : ReadLockPid(path);
    if (made || pid == ::getpid()) {  // ours, or left by an earlier open of this run
      ::unlink(temp.c_str());
      path_ = path;
      RemoveOnSignal(CleanupSlot::LockFile, path_);
      return true;
    }
    if (pid > 0 && ProcessAlive(pid)) {
      ::unlink(temp.c_str());
      error = "in use by " + LockHolder(pid);
      return false;
    }
    struct stat st{};
    if (pid == 0 && ::stat(path.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime < kUnreadableGraceSeconds) {
      ::unlink(temp.c_str());
      error = "in use (a lock file is being made for it)";
      return false;
    }
    ::unlink(path.c_str());  // stale: its process is gone
  }
  const int saved = errno;
  ::unlink(temp.c_str());
  error = std::string("cannot lock it: ") + std::strerror(saved);
  return false;
}

bool PortLock::TakeDevice(int fd, const std::string& device, std::string& error) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return true;  // a device without flock: the lock file stands alone
  const std::string holder = LockHolder(FlockHolder(device));
  error = holder.empty() ? "in use by another program (it holds a lock on the device)" : "in use by " + holder;
  return false;
}

void PortLock::Release() {
  if (path_.empty()) return;
  RemoveOnSignal(CleanupSlot::LockFile, {});
  // Only our own lock: another process may have taken over a stale one.
  if (ReadLockPid(path_) == ::getpid()) ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace jov::jovkerm
