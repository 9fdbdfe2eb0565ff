#pragma once
// The three directories the rest of Jovix uses: utilities (the companion
// files), settings (where JOV.INI is read) and temporary (working files).

#include <optional>
#include <string>

#include "platform/dos_fs.h"
#include "platform/environment.h"

namespace jov {

struct StartupDirectories {
  std::string current;    // the current directory, "C:" for a root
  std::string utilities;  // the program's own directory, or its installed data directory
  std::string settings;
  std::string temporary;
};

// Where the environment and the program's path come from, and whether a host
// directory can be written; tests replace them.
struct DirectorySources {
  std::optional<std::string> (*getEnvironment)(std::string_view name);
  std::string ownHostPath;
  bool (*isWritable)(const std::string& hostDirectory) = &platform::IsHostDirectoryWritable;
};

enum class DirectoryFailure { None, CurrentDirectory, UtilitiesPath };

// Installed as Linux programs are (PREFIX/bin/jov), the companion files
// are in PREFIX/share/jovix, beside the program's directory.
inline constexpr std::string_view kInstalledDataDirectory = "../share/jovix";

// The host directory of the companion files: the installed data directory
// when the program has one, else the program's own directory; empty for a
// path without a directory.
std::string CompanionHostDirectory(const std::string& ownHostPath);

// Gives the companion directory a hidden drive when the drive map leaves it
// out (JOVDRIVES="C=/home/me" with Jovix in /opt), so that the Kermit
// program and the utility files are still found.
void ReachProgramDirectory(platform::FileSystem& fs, const std::string& ownHostPath);

// The user's own settings directory: $XDG_CONFIG_HOME/jovix, else
// $HOME/.config/jovix; empty when neither is set to an absolute path.
std::string UserSettingsHostDirectory(const DirectorySources& sources);

// Works out the directories; on failure `failure` says which step failed
// (the caller takes the fatal stop). Without a JOV.INI in the current
// directory or JOVINI, settings live with the companion files; where those
// cannot be written (a system-wide installation) they live in the user's
// settings directory, made here and given a hidden drive when needed, so
// that the settings changed in a session are kept.
std::optional<StartupDirectories> WorkOutDirectories(platform::FileSystem& fs,
                                                     const DirectorySources& sources,
                                                     DirectoryFailure& failure);

// A directory named in the environment: at most this long.
constexpr size_t kMaxEnvironmentDirectory = 130;

}  // namespace jov
