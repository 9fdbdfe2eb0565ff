#pragma once
// Host paths (internal to the platform).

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
// The path with every link resolved; for a path that does not exist, its
// parent's real path and the last name; the path itself when neither exists.
std::string RealHostPath(const std::string& hostPath);
// A plain file without any write permission: read-only in DOS terms, also
// when Jovix runs as root.
bool IsReadOnlyHostFile(const std::string& hostPath);

}  // namespace jov::platform
