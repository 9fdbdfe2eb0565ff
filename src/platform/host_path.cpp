#include "platform/host_path.h"

#include <sys/stat.h>

namespace jov::platform {

std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!out.empty()) out.pop_back();
    } else if (!part.empty() && part != ".") {
      out.emplace_back(part);
    }
    start = end + 1;
  }
  return out;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& components, size_t count) {
  std::string out = root == "/" ? "" : root;
  for (size_t i = 0; i < count && i < components.size(); ++i) out += "/" + components[i];
  return out.empty() ? "/" : out;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& components) {
  return JoinHost(root, components, components.size());
}

bool IsReadOnlyHostFile(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

}  // namespace jov::platform
