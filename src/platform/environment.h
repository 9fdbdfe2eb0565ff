#pragma once
// The process environment, the program's own path and the DOS version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jov::platform {

std::optional<std::string> GetEnvironment(std::string_view name);

// The host path of the running program, from the operating system (so it is
// right when started through PATH or a symlink); empty if it cannot be read.
std::string OwnHostPath();

// Whether the host path names a directory (following links).
bool IsHostDirectory(const std::string& hostPath);

// Whether this user may make files in the host directory.
bool IsHostDirectoryWritable(const std::string& hostPath);

// Makes the host directory and its missing parents, new ones private to the
// user; true when it exists as a directory afterwards.
bool MakeHostDirectories(const std::string& hostPath);

// The memory the host can still give, in bytes (for the About box).
uint64_t FreeMemoryBytes();

struct DosVersion {
  int major;
  int minor;
};
DosVersion GetDosVersion();

}  // namespace jov::platform
