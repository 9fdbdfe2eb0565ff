/*
 * Turns the errno of a failed open or stat into the reason shown to the user. A missing device is
 * answered with the ports found at that moment, a permission error with a fresh look at the owner,
 * group and mode of the device node, and the rest with fixed text or strerror. Nothing is kept
 * between calls.
 */
#include "jovkerm/port_errors.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jovkerm/port_list.h"

namespace jov::jovkerm {

namespace {

bool InProcessGroups(gid_t gid) {
  // getgroups may leave out the effective group, so it is tested by itself.
  if (::getegid() == gid) return true;
  const int n = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0 && ::getgroups(n, groups.data()) == n)
    for (gid_t g : groups)
      if (g == gid) return true;
  return false;
}

std::string PermissionDenied(const std::string& device) {
  struct stat st{};
  if (::stat(device.c_str(), &st) != 0) return "permission denied";
  const group* g = ::getgrgid(st.st_gid);
  const std::string groupName = g ? g->gr_name : std::to_string(st.st_gid);
  // The group needs both bits: mode 0620 lets it write but not read, and so gets the answer about
  // the owner.
  if (!(st.st_mode & S_IRGRP) || !(st.st_mode & S_IWGRP)) {
    // Joining the group would not help: only its owner may use it.
    const passwd* owner = ::getpwuid(st.st_uid);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "permission denied; only its owner " + std::string(owner ? owner->pw_name : std::to_string(st.st_uid)) +
           " may use it (group " + groupName + ", mode " + mode + ")";
  }
  const passwd* pw = ::getpwuid(::getuid());
  const std::string user = pw ? pw->pw_name : "$USER";
  bool listed = false;
  if (g)
    for (char** m = g->gr_mem; *m; ++m) listed |= user == *m;
  // usermod changes the group database, not running processes, so the user can be listed while
  // this process still lacks the group.
  if (listed && !InProcessGroups(st.st_gid))
    return "permission denied: your membership of group " + groupName +
           " takes effect at your next login: log out and in again";
  // What matters first: Jovix shows the first 160 characters of the line.
  return "permission denied: join group " + groupName + " (takes effect at your next login): sudo usermod -aG " +
         groupName + " " + user;
}

}  // namespace

std::string ExplainOpenError(const std::string& device, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such device (ports present: " + DescribePorts(ListPorts(), true) + ")";
    case EACCES:
    case EPERM:
      return PermissionDenied(device);
    case EBUSY:
      return "busy, another program has it open for itself";
    case ENXIO:
    case ENODEV:
    case EIO:
      return "no device answers there (unplugged?)";
    default:
      return std::strerror(error);
  }
}

}  // namespace jov::jovkerm
