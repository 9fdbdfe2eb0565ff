#include "platform/private_directory.h"

#include <unistd.h>

#include <cstdio>

namespace jov::platform {

DosStatus MakePrivateDirectory(FileSystem& fs, std::string_view parent, std::string_view prefix,
                               std::string& created) {
  constexpr unsigned kNames = 100000;
  // Spread by process: jov runs beside other users' and its own.
  unsigned next = static_cast<unsigned>(getpid()) * 7919u % kNames;
  std::string base(parent);
  if (base.empty() || base.back() != '\\') base += '\\';  // "C:" is the root, as Jovix writes it
  for (unsigned tried = 0; tried < kNames; ++tried) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05u", next);
    next = (next + 1) % kNames;
    const std::string path = base + std::string(prefix) + digits;
    auto taken = [&] {
      std::string host;
      bool exists = false;
      return !Failed(fs.HostPathOf(path, host, exists)) && exists;
    };
    if (taken()) continue;
    const DosStatus status = fs.MakeDirectory(path, true);
    if (status == DosStatus::Ok) {
      created = path;
      return DosStatus::Ok;
    }
    // Someone else's name since a moment ago, or a real refusal.
    if (status != DosStatus::FileExists && !taken()) return status;
  }
  return DosStatus::AccessDenied;
}

}  // namespace jov::platform
