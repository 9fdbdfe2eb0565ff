/*
 * Works out the current, utilities, settings and temporary directories, translating host paths to
 * DOS paths. WorkOutDirectories settles current and utilities first, because the other two fall
 * back on them, and a failure there ends the work. ReachProgramDirectory should run before it, so
 * that the companion files have a drive when the DOS path is looked up.
 */
#include "startup/directories.h"

#include <algorithm>

#include "platform/environment.h"

namespace jov {
namespace {

// The root "C:\" becomes "C:", so appending "\JOV.INI" gives one backslash, not two.
void DropOneTrailingBackslash(std::string& dir) {
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
}

// A directory from the environment may be a host path (TMP=/tmp is common);
// inside Jovix it becomes a DOS path like every other.
std::optional<std::string> EnvironmentDirectory(const platform::FileSystem& fs,
                                                const DirectorySources& sources,
                                                std::string_view name) {
  // The length limit applies to the raw value, before any host path is converted: 130 characters
  // pass, 131 count as no directory.
  std::optional<std::string> value = sources.getEnvironment(name);
  // An empty value names no directory (it would otherwise mean the root).
  if (!value || value->empty() || value->size() > kMaxEnvironmentDirectory) return std::nullopt;
  std::string dir = *value;
  if (!dir.empty() && dir[0] == '/') {
    std::optional<std::string> dos = fs.DosPathOfHost(dir);
    if (!dos) return std::nullopt;
    dir = *dos;
  }
  DropOneTrailingBackslash(dir);
  return dir;
}

// The user's settings directory as a DOS path, made when missing; none when
// it cannot be made or reached.
std::optional<std::string> UserSettingsDirectory(platform::FileSystem& fs, const DirectorySources& sources) {
  const std::string host = UserSettingsHostDirectory(sources);
  if (host.empty() || !platform::MakeHostDirectories(host)) return std::nullopt;
  // The directory has to exist first; a hidden drive is added just when no drive reaches it, and
  // the lookup is then repeated to get the path through that drive.
  if (!fs.DosPathOfHost(host) && fs.AddHiddenDrive(host) < 0) return std::nullopt;
  return fs.DosPathOfHost(host);
}

}  // namespace

std::string UserSettingsHostDirectory(const DirectorySources& sources) {
  // Relative and empty values are passed over, so a relative XDG_CONFIG_HOME leads on to HOME.
  const auto absolute = [](const std::optional<std::string>& v) { return v && !v->empty() && (*v)[0] == '/'; };
  if (std::optional<std::string> config = sources.getEnvironment("XDG_CONFIG_HOME"); absolute(config))
    return *config + "/jovix";
  if (std::optional<std::string> home = sources.getEnvironment("HOME"); absolute(home))
    return (*home == "/" ? std::string() : *home) + "/.config/jovix";
  return {};
}

std::string CompanionHostDirectory(const std::string& ownHostPath) {
  const size_t cut = ownHostPath.rfind('/');
  if (cut == std::string::npos) return {};
  const std::string programDirectory = ownHostPath.substr(0, cut);
  const std::string installed = programDirectory + "/" + std::string(kInstalledDataDirectory);
  if (platform::IsHostDirectory(installed)) return installed;
  // For "/jov" the cut is at 0 and the directory part is empty, so the root has to be named
  // explicitly.
  return cut == 0 ? std::string("/") : programDirectory;
}

void ReachProgramDirectory(platform::FileSystem& fs, const std::string& ownHostPath) {
  const std::string directory = CompanionHostDirectory(ownHostPath);
  if (directory.empty()) return;
  if (!fs.DosPathOfHost(directory)) static_cast<void>(fs.AddHiddenDrive(directory));
}

std::optional<StartupDirectories> WorkOutDirectories(platform::FileSystem& fs,
                                                     const DirectorySources& sources,
                                                     DirectoryFailure& failure) {
  failure = DirectoryFailure::None;
  StartupDirectories dirs;
  if (platform::Failed(fs.GetCurrentDirectory(0, dirs.current))) {
    failure = DirectoryFailure::CurrentDirectory;
    return std::nullopt;
  }
  DropOneTrailingBackslash(dirs.current);

  const std::string companions = CompanionHostDirectory(sources.ownHostPath);
  if (companions.empty()) {
    failure = DirectoryFailure::UtilitiesPath;
    return std::nullopt;
  }
  // If no drive reaches the directory, the host path is kept with its slashes turned: /opt/jovix
  // becomes \opt\jovix.
  dirs.utilities = fs.DosPathOfHost(companions).value_or(companions);
  std::replace(dirs.utilities.begin(), dirs.utilities.end(), '/', '\\');
  DropOneTrailingBackslash(dirs.utilities);

  // The first match wins: JOV.INI in the current directory, then JOVINI, then the companion
  // directory if writable, else the user's own. The write test takes the host path, not the DOS
  // form in utilities.
  if (fs.FileExists(dirs.current + "\\JOV.INI")) {
    dirs.settings = dirs.current;
  } else if (std::optional<std::string> named = EnvironmentDirectory(fs, sources, "JOVINI")) {
    dirs.settings = *named;
  } else if (!sources.isWritable(companions)) {
    dirs.settings = UserSettingsDirectory(fs, sources).value_or(dirs.utilities);
  } else {
    dirs.settings = dirs.utilities;
  }

  std::optional<std::string> tmp = sources.getEnvironment("TMP");
  // TEMP is consulted just when TMP is not set at all. A TMP that is empty, too long or
  // unreachable gives the current directory instead.
  dirs.temporary = EnvironmentDirectory(fs, sources, tmp ? "TMP" : "TEMP").value_or(dirs.current);
  return dirs;
}

}  // namespace jov
