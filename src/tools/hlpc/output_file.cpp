/*
 * Fills a uniquely named sibling file, syncs and closes it, then renames it over the target. The
 * first failing step sets the error text, and no rename happens after it.
 */
#include "tools/hlpc/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace jov::hlpc {
namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  // write may take fewer bytes than it was given, so the view shrinks by each count until nothing
  // is left.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = Reason("cannot create a file beside " + path);
    return false;
  }
  std::string temporary(name.data());
  // mkstemp creates the file for its owner alone, so the mode is widened before the target's name
  // points to it.
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = Reason("cannot write " + temporary);
  // The descriptor is closed even after a failure, but an earlier error keeps its text.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close " + temporary);
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = Reason("cannot replace " + path);
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace jov::hlpc
