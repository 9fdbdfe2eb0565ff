#pragma once
// Lexical work on host paths (internal to the platform).

#include <string>
#include <string_view>
#include <vector>

namespace jov::platform {

// The components of an absolute host path with "." and ".." applied and
// repeated slashes dropped; a relative path is taken from the root.
std::vector<std::string> HostComponents(std::string_view path);
// "/" for no components, else "/a/b".
std::string JoinHost(const std::string& root, const std::vector<std::string>& components, size_t count);
std::string JoinHost(const std::string& root, const std::vector<std::string>& components);

}  // namespace jov::platform
