/*
 * Gives each test a fresh directory of its own: the constructor makes it, the helpers take paths
 * relative to it, and the destructor deletes it with its contents.
 */
#pragma once
// A temporary host directory for platform tests, removed afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace jov::platform::testing {

class HostTree {
 public:
  HostTree() {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, which afterwards
    // holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "jovplat.XXXXXX").string();
    root_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~HostTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the directory while the other object still uses it.
  HostTree(const HostTree&) = delete;
  HostTree& operator=(const HostTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void MakeDir(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  bool Exists(const std::string& relative) const {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return lstat(Path(relative).c_str(), &st) == 0;
  }

 private:
  std::string root_;
};

}  // namespace jov::platform::testing
