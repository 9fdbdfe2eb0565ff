#pragma once
// A private directory for the targets that read real files, removed at
// exit, and the writing of one file in it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace jov::fuzz {

struct FuzzDirectory {
  FuzzDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jovfuzz.XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern;
  }
  ~FuzzDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  FuzzDirectory(const FuzzDirectory&) = delete;
  FuzzDirectory& operator=(const FuzzDirectory&) = delete;

  // Replaces the file `name` with `bytes`.
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(root + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) abort();
  }

  std::string root;
};

}  // namespace jov::fuzz
