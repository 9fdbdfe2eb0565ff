/*
 * Turns a text such as "C=/home;D=/data" into a map from drive number (A is 1) to host directory,
 * and builds a FileSystem from such a map and the current directory of the process.
 * FromEnvironment starts with drive 3 on "/" and replaces that map as a whole only when JOVDRIVES
 * parses. Otherwise the default stands, and the reason goes to the caller's string if one was
 * passed.
 */
#include <unistd.h>

#include "platform/dos_fs.h"
#include "platform/environment.h"

namespace jov::platform {

std::optional<std::map<int, std::string>> FileSystem::ParseDriveMap(std::string_view text, std::string& error) {
  std::map<int, std::string> drives;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    // For the last entry end is text.size(), so start moves past the text and the loop stops, with
    // or without a closing ";".
    start = end + 1;
    if (entry.empty()) continue;  // "C=/;" and ";;" are harmless
    const std::string quoted = "\"" + std::string(entry) + "\"";
    if (entry.size() < 2 || entry[1] != '=') {
      error = quoted + " is not of the form letter=directory";
      return std::nullopt;
    }
    const char letter = entry[0];
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'Z') {
      error = quoted + " does not begin with a drive letter";
      return std::nullopt;
    }
    const std::string_view directory = entry.substr(2);
    if (directory.empty() || directory[0] != '/') {
      error = quoted + " does not name an absolute directory";
      return std::nullopt;
    }
    // emplace never overwrites, so "C=/a;c=/b" fails at its second entry: both letters give 'C' -
    // 'A' + 1 = 3.
    if (!drives.emplace(upper - 'A' + 1, std::string(directory)).second) {
      error = std::string("drive ") + upper + ": is mapped twice";
      return std::nullopt;
    }
  }
  // Reached with an empty text or one of semicolons only.
  if (drives.empty()) {
    error = "no drive is mapped";
    return std::nullopt;
  }
  error.clear();
  return drives;
}

std::optional<std::map<int, std::string>> FileSystem::ParseDriveMap(std::string_view text) {
  std::string error;
  return ParseDriveMap(text, error);
}

FileSystem FileSystem::FromEnvironment(std::string* problem) {
  if (problem != nullptr) problem->clear();
  std::map<int, std::string> drives{{3, "/"}};
  if (std::optional<std::string> value = GetEnvironment("JOVDRIVES")) {
    std::string error;
    if (auto parsed = ParseDriveMap(*value, error)) {
      drives = std::move(*parsed);
    } else if (problem != nullptr) {
      *problem = "JOVDRIVES not used: " + error;
    }
  }
  char cwd[4096];
  // getcwd fails when the path does not fit the buffer or the directory was removed; "/" then
  // stands in.
  const std::string here = getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string("/");
  return FileSystem(std::move(drives), here);
}

FileSystem FileSystem::FromEnvironment() { return FromEnvironment(nullptr); }

}  // namespace jov::platform
