#include "platform/dos_names.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>

#include "platform/dos_fs.h"
#include "platform/host_error.h"

namespace jov::platform {
namespace {

bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  static constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
  return kSpecial.find(c) != std::string_view::npos;
}

bool IsValidPart(std::string_view part, size_t maxLength, bool wildcards) {
  if (part.size() > maxLength) return false;
  return std::all_of(part.begin(), part.end(), [wildcards](char c) {
    return IsDosNameChar(c) || (wildcards && (c == '*' || c == '?'));
  });
}

bool IsValid83(std::string_view name, bool wildcards) {
  const size_t point = name.find('.');
  if (point == std::string_view::npos) return !name.empty() && IsValidPart(name, 8, wildcards);
  std::string_view base = name.substr(0, point);
  std::string_view ext = name.substr(point + 1);
  return !base.empty() && !ext.empty() && IsValidPart(base, 8, wildcards) && IsValidPart(ext, 3, wildcards);
}

// The characters of a host name that may stand in an alias: upper case,
// without blanks and points, any other character DOS refuses as "_".
std::string AliasPart(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    out += IsDosNameChar(c) ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) : '_';
  }
  return out;
}

// `lastNumbers` keeps the number each stem was last given: aliases taken
// stay taken while a directory is named, so the search for the next alias
// of a stem goes on from there (a directory of thousands of names alike
// would otherwise try every number before it, for each name).
std::string MakeAlias(std::string_view host, const std::set<std::string>& taken,
                      std::map<std::string, unsigned>& lastNumbers) {
  std::string_view name = host;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  std::string base;
  std::string ext;
  const size_t point = name.rfind('.');
  if (point == std::string_view::npos) {
    base = AliasPart(name);
  } else {
    base = AliasPart(name.substr(0, point));
    ext = AliasPart(name.substr(point + 1)).substr(0, 3);
  }
  if (base.empty()) base = "_";
  // Names alike in their first six characters and extension have the
  // same aliases for every number.
  unsigned& last = lastNumbers[base.substr(0, 6) + "." + ext];
  for (unsigned n = last + 1;; ++n) {
    const std::string suffix = "~" + std::to_string(n);
    std::string candidate = base.substr(0, 8 - std::min<size_t>(suffix.size(), 7)) + suffix;
    if (!ext.empty()) candidate += "." + ext;
    if (!taken.contains(candidate)) {
      last = n;
      return candidate;
    }
  }
}

// One field of the 11-character template of a name or pattern.
std::string Field(std::string_view part, size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += c;
  }
  out.append(width - out.size(), ' ');
  return out;
}

std::string Template(std::string_view name) {
  if (name == "." || name == "..") return Field(name, 8) + Field("", 3);
  const size_t point = name.find('.');
  if (point == std::string_view::npos) return Field(name, 8) + Field("", 3);
  return Field(name.substr(0, point), 8) + Field(name.substr(point + 1), 3);
}

}  // namespace

bool IsDos83Name(std::string_view name) { return IsValid83(name, false); }
bool IsDos83Pattern(std::string_view name) { return IsValid83(name, true); }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string CanonicalDosName(std::string_view name) {
  std::string out = UpperAscii(name);
  if (out.size() > 1 && out.back() == '.' && out != "..") out.pop_back();
  return out;
}

std::vector<NamedEntry> AssignDosNames(std::vector<std::string> hostNames, ShownNames& shown) {
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<NamedEntry> entries(hostNames.size());
  std::set<std::string> present(hostNames.begin(), hostNames.end());
  std::set<std::string> taken;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    entries[i].host = hostNames[i];
    if (auto it = shown.find(hostNames[i]); it != shown.end()) {
      entries[i].dos = it->second;
      taken.insert(it->second);
    }
  }
  // DOS names of files that are gone: a host file of exactly that name
  // (created through it) takes one over, no other file may.
  std::map<std::string, std::string> reserved;  // DOS name to the host name gone
  for (const auto& [host, dos] : shown) {
    if (!present.contains(host)) reserved.emplace(dos, host);
  }
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (!entries[i].dos.empty() || !IsDos83Name(hostNames[i])) continue;
    std::string upper = UpperAscii(hostNames[i]);
    if (taken.contains(upper)) continue;
    if (auto gone = reserved.find(upper); gone != reserved.end()) {
      if (upper != hostNames[i]) continue;
      shown.erase(gone->second);
      reserved.erase(gone);
    }
    taken.insert(upper);
    entries[i].dos = std::move(upper);
  }
  for (const auto& entry : reserved) taken.insert(entry.first);
  std::map<std::string, unsigned> lastNumbers;
  for (NamedEntry& entry : entries) {
    if (entry.dos.empty()) {
      entry.dos = MakeAlias(entry.host, taken, lastNumbers);
      taken.insert(entry.dos);
    }
    shown.emplace(entry.host, entry.dos);
  }
  return entries;
}

DosStatus ListHostDirectory(const std::string& hostDirectory, ShownNames& shown, std::vector<NamedEntry>& entries) {
  entries.clear();
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostDirectory.c_str()), closedir);
  if (!dir) return DosStatusOfErrno(errno, DosStatus::PathNotFound);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return DosStatus::ReadFault;
  entries = AssignDosNames(std::move(names), shown);
  return DosStatus::Ok;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view dosName) {
  const std::string want = Template(UpperAscii(pattern));
  const std::string have = Template(UpperAscii(dosName));
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

}  // namespace jov::platform
