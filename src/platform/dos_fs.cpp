/*
 * Serves DOS-style file calls from host directories: a path is resolved to a drive root plus the
 * real spelling of each host component, and the POSIX call is then made on the joined host path.
 * Resolution tries names already shown, then a cheap probe, and lists the directory only when
 * neither settles the matter. The current drive, the current directories and the record of shown
 * names sit in one shared Impl, so copies of a FileSystem see each other's changes. Current
 * directories are kept as host components and turned back into DOS names on demand. A failed
 * resolution may still carry a new name, which is how creating and renaming learn where an entry
 * can be made.
 */
#include "platform/dos_fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "platform/dos_names.h"
#include "platform/file_faults.h"
#include "platform/host_error.h"
#include "platform/host_path.h"

namespace jov::platform {

struct FileSystem::Impl {
  std::map<int, std::string> roots;  // drive to host directory, normalised, links resolved
  std::set<int> hidden;              // drives of Jovix's own (AddHiddenDrive)
  // Drive C. It stays so even when no drive is mapped, and path calls without a drive letter then
  // answer InvalidDrive.
  int currentDrive = 3;
  // Each key of roots has an entry here, which the at() calls rely on; an empty list means the
  // drive's root. The two maps must therefore be extended together.
  std::map<int, std::vector<std::string>> currentDirs;  // host names below the root
  // The DOS names each host directory has shown so far (dos_names.h).
  mutable std::map<std::string, ShownNames> shown;
  // The same the other way: each directory's DOS names to their host names.
  mutable std::map<std::string, std::map<std::string, std::string>> shownHosts;

  // Lists through the record of names already shown, then rebuilds the reverse map from that
  // record so that ShownHost answers as the listing does. The rebuild invalidates pointers that
  // ShownHost returned earlier for this directory.
  [[nodiscard]] DosStatus List(const std::string& hostDirectory, std::vector<NamedEntry>& entries) const {
    const DosStatus listed = ListHostDirectory(hostDirectory, shown[hostDirectory], entries);
    std::map<std::string, std::string>& hosts = shownHosts[hostDirectory];
    hosts.clear();
    for (const auto& [host, dos] : shown[hostDirectory]) hosts.emplace(dos, host);
    return listed;
  }

  // Uses lstat, so a link counts as an entry even when its target is gone. ProbeName reads the
  // errno this leaves behind. The root is special-cased to avoid a path such as "//NAME".
  static bool HostEntryExists(const std::string& hostDirectory, const std::string& name) {
    struct stat st;
    return lstat((hostDirectory == "/" ? "/" : hostDirectory + "/").append(name).c_str(), &st) == 0;
  }

  // The host entry a name shown before names: a shown name stays with its
  // host file while that is there (an alias of a parent directory is
  // found again without listing the directory that holds it).
  const std::string* ShownHost(const std::string& hostDirectory, const std::string& wanted) const {
    const auto in = shownHosts.find(hostDirectory);
    if (in == shownHosts.end()) return nullptr;
    const auto host = in->second.find(wanted);
    // The record may outlive the file, so the disk is asked again. The pointer returned leads into
    // shownHosts and holds only until that directory is listed again; callers copy the name at
    // once.
    if (host == in->second.end() || !HostEntryExists(hostDirectory, host->second)) return nullptr;
    return &host->second;
  }

  // What a directory holds under a plain 8.3 name, told without listing it
  // (a working directory of thousands of files is listed once per file
  // otherwise). Only a host name spelt like it but for case can show a
  // name without the alias mark; the upper-case spelling alone present,
  // and shown under no other name, is the entry; no spelling present and
  // none ever shown, there is none. Anything else is left to the listing.
  enum class Probe { Present, Absent, Undecided };
  // The cost doubles with each letter: A1.DAT has four and needs 16 lstat calls, READ.ME has six
  // and needs 64, while README.TXT has nine and goes to the listing.
  static constexpr int kMostProbedLetters = 6;  // 64 spellings

  Probe ProbeName(const std::string& hostDirectory, const std::string& wanted) const {
    // A name with "~" may be an alias, whose host file is spelt quite differently, so trying upper
    // and lower case would prove nothing.
    if (!IsDos83Name(wanted) || wanted.find('~') != std::string::npos) return Probe::Undecided;
    std::vector<size_t> letters;
    for (size_t i = 0; i < wanted.size(); ++i)
      if (wanted[i] >= 'A' && wanted[i] <= 'Z') letters.push_back(i);
    // Looking up a single name needs only search permission, but a listing needs read permission
    // too. Without this check a probe could find entries in a directory that cannot be listed.
    if (letters.size() > kMostProbedLetters || access(hostDirectory.c_str(), R_OK | X_OK) != 0) return Probe::Undecided;
    const ShownNames& names = shown[hostDirectory];
    bool ownPresent = false;
    // Each bit of the mask stands for one letter, and a set bit makes it lower case. For "AB.C"
    // the letters are at 0, 1 and 3: mask 0 is "AB.C" itself and mask 5 gives "aB.c".
    for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
      std::string spelling = wanted;
      for (size_t bit = 0; bit < letters.size(); ++bit)
        if (mask & (1u << bit)) spelling[letters[bit]] = static_cast<char>(spelling[letters[bit]] - 'A' + 'a');
      const bool present = HostEntryExists(hostDirectory, spelling);
      // Only ENOENT proves that the spelling is not there. Any other error, such as a component
      // that is not a directory, says nothing about the name.
      if (!present && errno != ENOENT) return Probe::Undecided;
      const auto seen = names.find(spelling);
      if (mask == 0) {
        ownPresent = present;
        // The upper-case spelling was recorded earlier but is gone now, or was shown under another
        // DOS name; either way the record has to be weighed by the listing.
        if (seen != names.end() && (!present || seen->second != wanted)) return Probe::Undecided;
      } else if (present || seen != names.end()) {
        // One other spelling, on the disk or in the record, is enough to stop: two host files may
        // compete for the same DOS name, and the listing decides which of them gets it.
        return Probe::Undecided;
      }
    }
    return ownPresent ? Probe::Present : Probe::Absent;
  }

  // Where a DOS path leads on the host.
  struct Resolved {
    int drive = 0;
    std::vector<std::string> host;  // existing components below the root
    std::string newName;            // a last component that does not exist yet
    bool exists = false;
    bool device = false;  // NUL
  };

  // The drive must be mapped unless the result is the device, as roots.at throws otherwise. With a
  // new name set, the result is the path where the entry would be created.
  std::string HostOf(const Resolved& r) const {
    if (r.device) return "/dev/null";
    std::string path = JoinHost(roots.at(r.drive), r.host);
    if (!r.newName.empty()) path += (path == "/" ? "" : "/") + r.newName;
    return path;
  }

  // The drive a path names and the rest of the path after "X:".
  int SplitDrive(std::string_view& path) const {
    // Cuts "X:" off the caller's view, so that the rest can be tested for a leading separator. A
    // character before the colon that is no letter gives -1, which is no drive number; without a
    // colon the current drive is meant.
    if (path.size() >= 2 && path[1] == ':') {
      const char letter = path[0];
      const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
      path.remove_prefix(2);
      return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : -1;
    }
    return currentDrive;
  }

  // Both slashes separate, and empty parts are dropped, so "\WORK\\A.APP\" gives WORK and A.APP. A
  // leading separator is lost here, so callers test for it beforehand. The parts are views into
  // the caller's text and must not outlive it.
  static std::vector<std::string_view> SplitDos(std::string_view rest) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= rest.size()) {
      size_t end = rest.find_first_of("\\/", start);
      if (end == std::string_view::npos) end = rest.size();
      if (end > start) parts.push_back(rest.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  }

  // Takes "NUL" and "NUL.TXT" but not "NULL": after the three letters the name must end or go on
  // with a dot.
  static bool IsDevice(std::string_view name) {
    const std::string canonical = CanonicalDosName(name);
    return canonical == "NUL" || canonical.starts_with("NUL.");
  }

  // Walks the path component by component and adds the host spelling of each to out.host.
  // FileNotFound with newName set means that the parent is there and the entry could be created; a
  // failure with newName empty means that nothing can be made at this path. Callers tell the two
  // apart by newName, not by the status alone.
  [[nodiscard]] DosStatus Resolve(std::string_view dosPath, Resolved& out) const {
    out = Resolved{};
    // Host calls take C strings and would stop at the zero byte, thus acting on a shorter path
    // than the one given.
    if (dosPath.find('\0') != std::string_view::npos) return DosStatus::FileNotFound;
    std::string_view rest = dosPath;
    out.drive = SplitDrive(rest);
    if (!roots.contains(out.drive)) return DosStatus::InvalidDrive;
    const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // "D:A.APP" starts at D's own current directory, whichever drive is current, while "D:\A.APP"
    // starts at its root. An empty path, or "D:" alone, has no parts and so resolves to the
    // current directory itself.
    if (!absolute) out.host = currentDirs.at(out.drive);
    const std::vector<std::string_view> parts = SplitDos(rest);
    for (size_t i = 0; i < parts.size(); ++i) {
      const bool last = i + 1 == parts.size();
      if (parts[i] == ".") continue;
      if (parts[i] == "..") {
        if (out.host.empty()) return DosStatus::PathNotFound;
        // Takes back one component of the path as it was written; after a link to a directory,
        // ".." leads to the directory holding the link, not to the parent of its target.
        out.host.pop_back();
        continue;
      }
      // Only the last component can be the device, and the directories before it must have
      // resolved first, so a missing directory before NUL still gives PathNotFound.
      if (last && IsDevice(parts[i])) {
        out.device = out.exists = true;
        return DosStatus::Ok;
      }
      const std::string directory = JoinHost(roots.at(out.drive), out.host);
      const std::string wanted = CanonicalDosName(parts[i]);
      // The order matters for cost: the record needs one lstat, the probe up to 64, and the
      // listing reads the whole directory.
      if (const std::string* host = ShownHost(directory, wanted)) {
        out.host.push_back(*host);
        continue;
      }
      const Probe probe = ProbeName(directory, wanted);
      if (probe == Probe::Present) {
        out.host.push_back(wanted);
        continue;
      }
      if (probe == Probe::Absent) {
        if (!last) return DosStatus::PathNotFound;
        out.newName = wanted;
        return DosStatus::FileNotFound;
      }
      std::vector<NamedEntry> entries;
      if (List(directory, entries) != DosStatus::Ok) return DosStatus::PathNotFound;
      auto found = std::find_if(entries.begin(), entries.end(),
                                [&](const NamedEntry& e) { return e.dos == wanted; });
      if (found != entries.end()) {
        out.host.push_back(found->host);
        continue;
      }
      if (!last) return DosStatus::PathNotFound;
      // Here newName stays empty, which tells callers that the name cannot be created, in contrast
      // to the case below.
      if (!IsDos83Name(wanted)) return DosStatus::FileNotFound;
      out.newName = wanted;
      return DosStatus::FileNotFound;
    }
    out.exists = true;
    return DosStatus::Ok;
  }

  // The DOS names of host components below a drive's root.
  [[nodiscard]] DosStatus DosNames(int drive, const std::vector<std::string>& host, std::vector<std::string>& names) const {
    // Lists the parent of each component, since the DOS name of an entry may depend on the other
    // names beside it. The cost is one listing per level, and a component that has vanished
    // meanwhile gives PathNotFound.
    names.clear();
    for (size_t i = 0; i < host.size(); ++i) {
      std::vector<NamedEntry> entries;
      if (Failed(List(JoinHost(roots.at(drive), host, i), entries))) return DosStatus::PathNotFound;
      auto found = std::find_if(entries.begin(), entries.end(),
                                [&](const NamedEntry& e) { return e.host == host[i]; });
      if (found == entries.end()) return DosStatus::PathNotFound;
      names.push_back(found->dos);
    }
    return DosStatus::Ok;
  }

  // The drive whose root is the longest start of a host path (the lowest of
  // equals), and the number of the path's components its root takes; 0 for
  // none.
  int DriveOfHost(const std::vector<std::string>& parts, size_t& depth) const {
    int best = 0;
    for (const auto& [drive, root] : roots) {
      const std::vector<std::string> rootParts = HostComponents(root);
      // A root of "/" has no components and so matches every path. With C=/ and D=/mnt/usb, the
      // path /mnt/usb/GAMES first matches C with depth 0, then D with depth 2, and D wins.
      if (rootParts.size() > parts.size() || !std::equal(rootParts.begin(), rootParts.end(), parts.begin())) continue;
      // The strict comparison keeps the lowest drive among equal roots, as the map runs in
      // ascending order. Depth is written only on a match, so it means nothing when 0 is returned.
      if (best == 0 || rootParts.size() > depth) {
        best = drive;
        depth = rootParts.size();
      }
    }
    return best;
  }

  // Expects an absolute, normalised path. It first names all components below the drive's root; if
  // that fails, it drops the last one and tries once more, so only one component may be missing.
  std::optional<std::string> DosPathOfNormalHost(const std::string& host) const {
    const std::vector<std::string> parts = HostComponents(host);
    size_t depth = 0;
    const int drive = DriveOfHost(parts, depth);
    if (drive == 0) return std::nullopt;
    std::vector<std::string> below(parts.begin() + static_cast<std::ptrdiff_t>(depth), parts.end());
    std::vector<std::string> names;
    if (Failed(DosNames(drive, below, names))) {
      // A file still to be created keeps its name when that is a DOS name.
      if (below.empty() || !IsDos83Name(below.back())) return std::nullopt;
      below.pop_back();
      if (Failed(DosNames(drive, below, names))) return std::nullopt;
      names.push_back(UpperAscii(parts.back()));
    }
    return DosText(drive, names);
  }

  // Drive 3 with WORK and GAME.APP gives "C:\WORK\GAME.APP"; with no names the result is "C:\",
  // the one case that ends in a backslash.
  static std::string DosText(int drive, const std::vector<std::string>& names) {
    std::string out(1, static_cast<char>('A' + drive - 1));
    out += ":\\";
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += '\\';
      out += names[i];
    }
    return out;
  }
};

namespace {

// Follows links, so a link is judged by its target. Where the link itself matters, as in deleting,
// the callers use lstat instead.
bool StatHost(const std::string& host, struct stat& st) { return stat(host.c_str(), &st) == 0; }

uint8_t AttributesOf(const std::string& hostName, const struct stat& st) {
  uint8_t attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= kAttrDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    attributes |= kAttrSystem;  // devices, pipes and sockets are no files to open
  }
  // Read-only means that no write bit is set for anyone: mode 0444 counts, 0644 does not, whoever
  // is asking.
  if ((st.st_mode & 0222) == 0) attributes |= kAttrReadOnly;
  // Tested on the host name, as a DOS alias need not show the leading dot.
  if (!hostName.empty() && hostName[0] == '.') attributes |= kAttrHidden;
  return attributes;
}

[[nodiscard]] DosStatus SyncHostFile(const std::string& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DosStatusOfErrno(errno);
  // An injected fault takes the place of the real fsync; the descriptor is closed in either case.
  int error = InjectedFileFault(FileStep::Sync);
  // A file system that keeps nothing to sync has nothing to lose.
  if (error == 0 && fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  ::close(fd);
  return error == 0 ? DosStatus::Ok : (error == EIO ? DosStatus::WriteFault : DosStatusOfErrno(error));
}

}  // namespace

FileSystem::FileSystem(std::map<int, std::string> drives, const std::string& hostCurrentDir)
    : impl_(std::make_shared<Impl>()) {
  for (auto& [drive, dir] : drives) {
    // The real directory, so that host paths from the system (the current
    // directory, the program's own path) match a root reached by a link.
    impl_->roots[drive] = RealHostPath(JoinHost("/", HostComponents(dir)));
    impl_->currentDirs[drive] = {};
  }
  // The start directory is resolved like the roots, so the two compare component by component.
  // With C=/home/me and a start in /home/me/GAMES, C becomes current and its directory list is
  // GAMES.
  const std::vector<std::string> here = HostComponents(RealHostPath(hostCurrentDir));
  size_t depth = 0;
  if (const int drive = impl_->DriveOfHost(here, depth); drive != 0) {
    impl_->currentDrive = drive;
    impl_->currentDirs[drive].assign(here.begin() + static_cast<std::ptrdiff_t>(depth), here.end());
  } else if (!impl_->roots.empty()) {
    // No drive covers the start directory, so the lowest mapped drive becomes current, at its
    // root.
    impl_->currentDrive = impl_->roots.begin()->first;
  }
}

int FileSystem::AddHiddenDrive(const std::string& hostDirectory) {
  const std::string root = RealHostPath(JoinHost("/", HostComponents(hostDirectory)));
  // DriveMapText separates drives with ";", so a root containing one could not be read back from
  // the map.
  if (root.find(';') != std::string::npos) return 0;
  for (int drive = 26; drive >= 1; --drive) {
    if (impl_->roots.contains(drive)) continue;
    impl_->roots[drive] = root;
    impl_->currentDirs[drive] = {};
    impl_->hidden.insert(drive);
    return drive;
  }
  return 0;
}

bool FileSystem::HasHiddenDrives() const { return !impl_->hidden.empty(); }

std::string FileSystem::DriveMapText() const {
  std::string text;
  for (const auto& [drive, root] : impl_->roots) {
    if (!text.empty()) text += ';';
    text += static_cast<char>('A' + drive - 1);
    text += '=';
    text += root;
  }
  return text;
}

int FileSystem::CurrentDrive() const { return impl_->currentDrive; }

void FileSystem::SelectDrive(int drive) {
  // Hidden drives are refused silently, just like unmapped ones; the caller notices only by asking
  // for the current drive.
  if (DriveExists(drive) && !impl_->hidden.contains(drive)) impl_->currentDrive = drive;
}

int FileSystem::LogicalDriveCount() const {
  // This is the highest number, not a count of mapped drives: with C, E and a hidden Z it gives 5.
  for (auto it = impl_->roots.rbegin(); it != impl_->roots.rend(); ++it)
    if (!impl_->hidden.contains(it->first)) return it->first;
  return 0;
}

bool FileSystem::DriveExists(int drive) const { return impl_->roots.contains(drive); }

int FileSystem::DisketteDriveCount() const {
  if (DriveExists(2)) return 2;
  return DriveExists(1) ? 1 : 0;
}

DosStatus FileSystem::GetCurrentDirectory(int drive, std::string& out) const {
  if (drive == 0) drive = impl_->currentDrive;
  if (!DriveExists(drive)) return DosStatus::InvalidDrive;
  std::vector<std::string> names;
  // The stored host names are translated anew at each call, so a current directory removed from
  // outside gives PathNotFound, and out is left as it was.
  if (DosStatus s = impl_->DosNames(drive, impl_->currentDirs.at(drive), names); Failed(s)) return s;
  out = Impl::DosText(drive, names);
  return DosStatus::Ok;
}

DosStatus FileSystem::ChangeDirectory(std::string_view dosPath) {
  Impl::Resolved r;
  DosStatus s = impl_->Resolve(dosPath, r);
  if (s == DosStatus::InvalidDrive) return s;
  struct stat st {};
  // Apart from an unmapped drive, each failure becomes PathNotFound, and the old directory stays.
  // A link to a directory is accepted because stat follows it.
  if (Failed(s) || r.device || !StatHost(impl_->HostOf(r), st) || !S_ISDIR(st.st_mode)) return DosStatus::PathNotFound;
  impl_->currentDirs[r.drive] = r.host;
  return DosStatus::Ok;
}

// Works on the text alone and does not check that the components exist; only the current directory
// of a relative path is looked up. From C:\WORK\SRC, "..\A.APP" drops SRC and gives C:\WORK\A.APP.
std::optional<std::string> FileSystem::FullDosPath(std::string_view dosPath) const {
  std::string_view rest = dosPath;
  const int drive = impl_->SplitDrive(rest);
  if (!DriveExists(drive)) return std::nullopt;
  std::vector<std::string> names;
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute && Failed(impl_->DosNames(drive, impl_->currentDirs.at(drive), names))) return std::nullopt;
  for (std::string_view part : Impl::SplitDos(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
      continue;
    }
    names.push_back(CanonicalDosName(part));
  }
  return Impl::DosText(drive, names);
}

std::optional<std::string> FileSystem::HostPath(std::string_view dosPath) const {
  Impl::Resolved r;
  DosStatus s = impl_->Resolve(dosPath, r);
  // A failure with a new name still yields a path, so a result here does not prove that the entry
  // exists.
  if (Failed(s) && r.newName.empty()) return std::nullopt;
  return impl_->HostOf(r);
}

DosStatus FileSystem::HostPathOf(std::string_view dosPath, std::string& host, bool& exists) const {
  Impl::Resolved r;
  DosStatus s = impl_->Resolve(dosPath, r);
  // Set before the failure check, so it is valid whatever is returned; host is written only on
  // success.
  exists = r.exists;
  if (Failed(s) && r.newName.empty()) return s;
  host = impl_->HostOf(r);
  return DosStatus::Ok;
}

std::optional<std::string> FileSystem::DosPathOfHost(std::string_view hostPath) const {
  std::string absolute(hostPath);
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
    absolute = std::string(cwd) + "/" + absolute;
  }
  absolute = JoinHost("/", HostComponents(absolute));
  // The path as written is tried first, so that a link lying on a drive keeps its own name instead
  // of being replaced by its target.
  if (auto dos = impl_->DosPathOfNormalHost(absolute)) return dos;
  // Reached through a link: the real path may lie on a drive.
  const std::string real = RealHostPath(absolute);
  return real == absolute ? std::nullopt : impl_->DosPathOfNormalHost(real);
}

DosStatus FileSystem::FindFirst(std::string_view dosPattern, uint8_t attributes, FindState& state) const {
  state = FindState{};
  const size_t cut = dosPattern.find_last_of("\\/:");
  // The separator stays with the directory: "C:\*.APP" must search "C:\", the root, whereas "C:"
  // would mean the drive's current directory. The colon also counts as a cut, so "C:*.APP" splits
  // into "C:" and "*.APP".
  const std::string_view directory = cut == std::string_view::npos ? std::string_view{} : dosPattern.substr(0, cut + 1);
  const std::string_view pattern = cut == std::string_view::npos ? dosPattern : dosPattern.substr(cut + 1);
  Impl::Resolved r;
  DosStatus s = impl_->Resolve(directory.empty() ? std::string_view(".") : directory, r);
  if (s == DosStatus::InvalidDrive) return s;
  const std::string hostDir = impl_->HostOf(r);
  struct stat st {};
  if (Failed(s) || r.device || !StatHost(hostDir, st) || !S_ISDIR(st.st_mode)) return DosStatus::PathNotFound;
  if (pattern.empty()) return DosStatus::NoMoreFiles;

  std::vector<NamedEntry> entries;
  if (DosStatus listed = impl_->List(hostDir, entries); Failed(listed)) return listed;
  const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  // Rejects an entry that has a special bit the caller did not ask for. A hidden directory (0x12)
  // searched with 0x10 leaves 0x02 and is skipped; the read-only bit is not among the special ones
  // and never excludes an entry.
  auto wanted = [&](uint8_t found) { return (found & special & ~attributes) == 0; };
  // A drive's root has no components and therefore no dot entries. They are added before the
  // sorted files, so they come first.
  if (!r.host.empty() && (attributes & kAttrDirectory) != 0) {
    for (const char* dots : {".", ".."}) {
      if (MatchesDosPattern(pattern, dots)) state.matches.push_back({dots, kAttrDirectory, 0});
    }
  }
  std::vector<FoundFile> found;
  for (const NamedEntry& entry : entries) {
    if (!MatchesDosPattern(pattern, entry.dos)) continue;
    const std::string host = hostDir + (hostDir == "/" ? "" : "/") + entry.host;
    struct stat est {};
    // A link without a target fails stat but passes lstat. It is then neither a directory nor a
    // regular file, so it carries the system bit and has size 0.
    if (!StatHost(host, est) && lstat(host.c_str(), &est) != 0) continue;  // gone meanwhile
    const uint8_t attr = AttributesOf(entry.host, est);
    if (!wanted(attr)) continue;
    found.push_back({entry.dos, attr, S_ISREG(est.st_mode) ? static_cast<uint64_t>(est.st_size) : 0});
  }
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  state.matches.insert(state.matches.end(), found.begin(), found.end());
  return state.matches.empty() ? DosStatus::NoMoreFiles : DosStatus::Ok;
}

DosStatus FileSystem::FindNext(FindState& state, FoundFile& out) const {
  // Reads only the list made by FindFirst, so files deleted or created during the search do not
  // disturb it; names, sizes and attributes are those of that moment.
  if (state.next >= state.matches.size()) return DosStatus::NoMoreFiles;
  out = state.matches[state.next++];
  return DosStatus::Ok;
}

bool FileSystem::FileExists(std::string_view dosPath) const {
  Impl::Resolved r;
  if (Failed(impl_->Resolve(dosPath, r))) return false;
  struct stat st {};
  // The null device counts as an existing file, and so does anything else that is not a directory.
  // A link whose target is gone does not.
  return r.device || (StatHost(impl_->HostOf(r), st) && !S_ISDIR(st.st_mode));
}

bool FileSystem::SameFile(std::string_view first, std::string_view second) const {
  Impl::Resolved a;
  Impl::Resolved b;
  if (Failed(impl_->Resolve(first, a)) || Failed(impl_->Resolve(second, b)) || a.device || b.device) return false;
  struct stat sa {};
  struct stat sb {};
  // Device and inode number together identify a file on the host, so different names and hard
  // links compare equal.
  return StatHost(impl_->HostOf(a), sa) && StatHost(impl_->HostOf(b), sb) && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool FileSystem::DirectoryExists(std::string_view dosPath) const {
  Impl::Resolved r;
  if (Failed(impl_->Resolve(dosPath, r)) || r.device) return false;
  struct stat st {};
  return StatHost(impl_->HostOf(r), st) && S_ISDIR(st.st_mode);
}

DosStatus FileSystem::GetAttributes(std::string_view dosPath, uint8_t& attributes) const {
  Impl::Resolved r;
  if (DosStatus s = impl_->Resolve(dosPath, r); Failed(s)) return s;
  attributes = 0;
  if (r.device) return DosStatus::Ok;
  struct stat st {};
  if (!StatHost(impl_->HostOf(r), st)) return DosStatusOfErrno(errno);
  // The root of a drive has no name of its own and is passed as empty, so it is not marked hidden
  // whatever its host directory is called.
  attributes = AttributesOf(r.host.empty() ? std::string() : r.host.back(), st);
  return DosStatus::Ok;
}

DosStatus FileSystem::Delete(std::string_view dosPath) {
  Impl::Resolved r;
  if (DosStatus s = impl_->Resolve(dosPath, r); Failed(s)) return s;
  // No components after a successful resolution means the root of a drive.
  if (r.device || r.host.empty()) return DosStatus::AccessDenied;
  const std::string host = impl_->HostOf(r);
  struct stat st {};
  // lstat keeps a link to a directory apart from a directory: the link itself may be removed by
  // unlink.
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return DosStatus::AccessDenied;
  // unlink asks for write permission on the directory, not on the file, so the read-only rule has
  // to be enforced here. If lstat failed, st is still zero, this test is skipped and unlink
  // reports the error.
  if (S_ISREG(st.st_mode) && IsReadOnlyHostFile(host)) return DosStatus::AccessDenied;
  if (unlink(host.c_str()) != 0) return DosStatusOfErrno(errno);
  return DosStatus::Ok;
}

DosStatus FileSystem::Rename(std::string_view from, std::string_view to, bool replaceExisting) {
  Impl::Resolved source;
  if (DosStatus s = impl_->Resolve(from, source); Failed(s)) return s;
  if (source.device || source.host.empty()) return DosStatus::AccessDenied;
  Impl::Resolved target;
  DosStatus t = impl_->Resolve(to, target);
  if (t == DosStatus::InvalidDrive) return t;
  if (target.drive != source.drive) return DosStatus::NotSameDevice;
  if (target.device) return DosStatus::AccessDenied;
  // FileNotFound without a new name means a target name that DOS does not allow, which is answered
  // with AccessDenied.
  if (Failed(t) && target.newName.empty()) return t == DosStatus::FileNotFound ? DosStatus::AccessDenied : t;
  const std::string sourceHost = impl_->HostOf(source);
  const std::string targetHost = impl_->HostOf(target);
  if (target.exists) {
    if (!replaceExisting || IsReadOnlyHostFile(targetHost)) return DosStatus::AccessDenied;  // as DOS answers
    // The new contents must be on the disk before they take the old name:
    // if they cannot be, the old file stays.
    if (DosStatus s = SyncHostFile(sourceHost); Failed(s)) return s;
    if (const int error = InjectedFileFault(FileStep::Rename)) return DosStatusOfErrno(error);
    // The host's rename swaps the name in one step. One drive may span several host file systems;
    // a rename across them fails, and nothing is copied instead.
    if (::rename(sourceHost.c_str(), targetHost.c_str()) != 0) return DosStatusOfErrno(errno);
    return DosStatus::Ok;
  }
  if (const int error = InjectedFileFault(FileStep::Rename)) return DosStatusOfErrno(error);
  // The target was missing when it was resolved but may have appeared since. RENAME_NOREPLACE
  // makes the check and the rename one step, so such a file is not overwritten.
  if (renameat2(AT_FDCWD, sourceHost.c_str(), AT_FDCWD, targetHost.c_str(), RENAME_NOREPLACE) == 0) {
    return DosStatus::Ok;
  }
  if (errno == EEXIST) return DosStatus::AccessDenied;  // created meanwhile
  if (errno != EINVAL) return DosStatusOfErrno(errno);
  // A file system that cannot refuse an existing name by itself.
  struct stat st {};
  if (lstat(targetHost.c_str(), &st) == 0) return DosStatus::AccessDenied;
  if (::rename(sourceHost.c_str(), targetHost.c_str()) != 0) return DosStatusOfErrno(errno);
  return DosStatus::Ok;
}

DosStatus FileSystem::MakeDirectory(std::string_view dosPath, bool ownerOnly) {
  Impl::Resolved r;
  DosStatus s = impl_->Resolve(dosPath, r);
  // This also covers NUL, which resolves as existing.
  if (r.exists) return DosStatus::AccessDenied;
  if (r.newName.empty()) return s == DosStatus::FileNotFound ? DosStatus::PathNotFound : s;
  // The process's umask still takes bits away from either mode; with a umask of 022, 0777 becomes
  // 0755.
  if (mkdir(impl_->HostOf(r).c_str(), ownerOnly ? 0700 : 0777) != 0) {
    return DosStatusOfErrno(errno, DosStatus::PathNotFound);
  }
  return DosStatus::Ok;
}

DosStatus FileSystem::RemoveDirectory(std::string_view dosPath) {
  Impl::Resolved r;
  if (DosStatus s = impl_->Resolve(dosPath, r); Failed(s)) return s == DosStatus::FileNotFound ? DosStatus::PathNotFound : s;
  if (r.device || r.host.empty()) return DosStatus::AccessDenied;
  const std::string host = impl_->HostOf(r);
  struct stat st {};
  // Because of lstat, a link to a directory is not taken for one and gives PathNotFound.
  if (lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DosStatus::PathNotFound;
  if (rmdir(host.c_str()) != 0) return DosStatusOfErrno(errno, DosStatus::AccessDenied);
  return DosStatus::Ok;
}

DosStatus FileSystem::FreeSpace(int drive, uint64_t& bytes) const {
  if (drive == 0) drive = impl_->currentDrive;
  if (!DriveExists(drive)) return DosStatus::InvalidDrive;
  struct statvfs vfs {};
  if (statvfs(impl_->roots.at(drive).c_str(), &vfs) != 0) return DosStatusOfErrno(errno, DosStatus::NotReady);
  // Counts the blocks open to ordinary users, without those reserved for root: 1000 blocks of 4096
  // bytes give 4096000. Widening before the multiplication keeps large disks from overflowing.
  // Only the file system holding the drive's root is measured, not others mounted below it.
  bytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return DosStatus::Ok;
}

}  // namespace jov::platform
