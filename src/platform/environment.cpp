/*
 * Answers questions about the process and its host through libc calls and /proc. The functions
 * keep no state between calls, and a failure comes back as an empty value, false or 0.
 */
#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace jov::platform {

std::optional<std::string> GetEnvironment(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the copy. A
  // variable set to nothing gives an empty string, not nullopt.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string OwnHostPath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return {};
    // readlink cuts silently and adds no terminator, so a full buffer counts as cut: 255 bytes fit
    // in 256, while 256 bytes take another round with 512.
    if (static_cast<size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<size_t>(got));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // the name may have been cut: try again larger
  }
}

bool IsHostDirectory(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsHostDirectoryWritable(const std::string& hostPath) {
  return access(hostPath.c_str(), W_OK | X_OK) == 0;
}

bool MakeHostDirectories(const std::string& hostPath) {
  // The search starts at 1 to skip the leading slash: "/a/b/c" makes "/a" and "/a/b" here, then
  // the whole path below.
  for (size_t cut = hostPath.find('/', 1); cut != std::string::npos; cut = hostPath.find('/', cut + 1))
    (void)mkdir(hostPath.substr(0, cut).c_str(), 0700);  // an existing parent is fine; the last mkdir decides
  (void)mkdir(hostPath.c_str(), 0700);
  return IsHostDirectory(hostPath);
}

uint64_t FreeMemoryBytes() {
  // MemAvailable counts the caches the kernel would give up as well.
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "re")) {
    char line[256];
    unsigned long long kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, meminfo) != nullptr) {
      found = std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1;
    }
    std::fclose(meminfo);
    if (found) return static_cast<uint64_t>(kilobytes) * 1024;
  }
  // The fallback when /proc/meminfo cannot be opened or has no such line; it counts only free
  // pages, without reclaimable caches.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

DosVersion GetDosVersion() { return {5, 0}; }

}  // namespace jov::platform
