/*
 * Splits, joins and resolves host paths. HostComponents works on the text alone, so ".." drops the
 * name before it even where that name is a link; RealHostPath asks the host and follows links.
 */
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdlib>

namespace jov::platform {

std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // At the root ".." has nothing to drop: "/../a" gives just "a".
      if (!out.empty()) out.pop_back();
    } else if (!part.empty() && part != ".") {
      out.emplace_back(part);
    }
    start = end + 1;
  }
  return out;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& components, size_t count) {
  // Every component brings its own slash, so a root of "/" must become empty or "a" would give
  // "//a".
  std::string out = root == "/" ? "" : root;
  for (size_t i = 0; i < count && i < components.size(); ++i) out += "/" + components[i];
  return out.empty() ? "/" : out;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& components) {
  return JoinHost(root, components, components.size());
}

std::string RealHostPath(const std::string& hostPath) {
  if (char* real = realpath(hostPath.c_str(), nullptr)) {
    std::string out(real);
    std::free(real);
    return out;
  }
  const size_t cut = hostPath.rfind('/');
  if (cut == std::string::npos || cut == 0) return hostPath;
  if (char* parent = realpath(hostPath.substr(0, cut).c_str(), nullptr)) {
    std::string out(parent);
    std::free(parent);
    // The tail keeps its slash: for a new file "/link/new", with "/link" leading to "/data", the
    // result is "/data/new".
    return out + hostPath.substr(cut);
  }
  return hostPath;
}

bool IsReadOnlyHostFile(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

}  // namespace jov::platform
