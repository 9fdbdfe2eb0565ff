#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>

namespace jov::platform {

std::optional<std::string> GetEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string OwnHostPath() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t got = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (got < 0) return {};
    if (static_cast<size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<size_t>(got));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // the name may have been cut: try again larger
  }
}

DosVersion GetDosVersion() { return {5, 0}; }

}  // namespace jov::platform
