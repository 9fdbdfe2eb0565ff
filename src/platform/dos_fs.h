#pragma once
// DOS paths over the host file system.
//
// Inside Jovix every path is a DOS path (C:\WORK\GAME.APP). Drives map to
// host directories (JOVDRIVES="C=/;D=/mnt/usb", default "C=/"); names match
// without regard to case; a host name that is not a valid 8.3 name once
// upper-cased appears under a stable alias (MYLONG~1.APP) derived from the
// sorted names of its directory and kept for the run. Each drive keeps its
// own current directory.
// Nothing above this layer calls POSIX for files.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_status.h"

namespace jov::platform {

// DOS attribute bits as find first / find next report them.
enum DosAttribute : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,  // host dot-files
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

struct FoundFile {
  std::string name;  // DOS 8.3 name (or alias), upper case
  uint8_t attributes = 0;
  uint64_t size = 0;
};

// State of one find first / find next search.
struct FindState {
  std::vector<FoundFile> matches;
  size_t next = 0;
};

// Copies share one state: the current drive and the current directory of
// each drive. The host process's own current directory is never changed; a
// child program starts in the DOS current directory (program.h).
class FileSystem {
 public:
  // drives: drive number (1 = A) to host directory. hostCurrentDir is the
  // host's current directory at start; it selects the current drive (longest
  // matching host directory) and that drive's current directory.
  FileSystem(std::map<int, std::string> drives, const std::string& hostCurrentDir);

  // The map of JOVDRIVES (or "C=/") and the process's current directory.
  static FileSystem FromEnvironment();
  // The same; a malformed JOVDRIVES is not used, and `problem` then receives
  // a message for the user (it is cleared otherwise).
  static FileSystem FromEnvironment(std::string* problem);
  // Parses "C=/;D=/mnt/usb"; nullopt for a malformed text.
  static std::optional<std::map<int, std::string>> ParseDriveMap(std::string_view text);
  // The same; `error` receives what is wrong with a malformed text.
  static std::optional<std::map<int, std::string>> ParseDriveMap(std::string_view text, std::string& error);

  // A drive of Jovix's own for a host directory no drive covers (its
  // companions beside the program): paths on it work, but it is never
  // current, not counted by LogicalDriveCount, and so not offered to the
  // user. The highest free letter; 0 when none is free or the directory
  // cannot be named in a drive map.
  int AddHiddenDrive(const std::string& hostDirectory);
  bool HasHiddenDrives() const;
  // Every drive, hidden ones included, as JOVDRIVES writes them
  // ("C=/home/me;Z=/opt/jovix"), for a child that maps paths as Jovix does.
  std::string DriveMapText() const;

  // Drives: 1 = A. SelectDrive on an unmapped drive leaves the current one
  // (as DOS does); callers check CurrentDrive afterwards.
  int CurrentDrive() const;
  void SelectDrive(int drive);
  int LogicalDriveCount() const;  // highest mapped drive number
  bool DriveExists(int drive) const;
  // What the BIOS equipment list would report: 2 when B is mapped, 1 when
  // only A is, else 0.
  int DisketteDriveCount() const;

  // "C:\WORK" or "C:\" for the root; drive 0 = the current drive.
  [[nodiscard]] DosStatus GetCurrentDirectory(int drive, std::string& out) const;
  // Changes the current directory of the drive the path names (or of the
  // current drive); does not select that drive.
  [[nodiscard]] DosStatus ChangeDirectory(std::string_view dosPath);

  // A full DOS path ("C:\WORK\A.APP") for a possibly relative one, or
  // nullopt when the drive is not mapped or ".." leads above the root.
  std::optional<std::string> FullDosPath(std::string_view dosPath) const;
  // The host path of an existing entry, or of a new one to create (the last
  // component then keeps the DOS name, upper case as given). NUL, with any
  // extension, is the null device (LPT1 is the printer, see dos_file.h).
  std::optional<std::string> HostPath(std::string_view dosPath) const;
  // The same with the reason of a failure: Ok when the path names an
  // existing entry (`exists` set) or a new name in an existing directory;
  // else InvalidDrive, PathNotFound, or FileNotFound for a name DOS refuses.
  [[nodiscard]] DosStatus HostPathOf(std::string_view dosPath, std::string& host, bool& exists) const;
  // The DOS path of a host path (aliases applied); nullopt when no drive
  // covers it.
  std::optional<std::string> DosPathOfHost(std::string_view hostPath) const;

  // Find first / find next over a DOS pattern such as C:\WORK\*.APP.
  // Normal, read-only and archive files always match; hidden, system and
  // directories only when asked for in `attributes` (then a subdirectory
  // also lists "." and ".."). Host dot-files are hidden; devices, pipes and
  // sockets are system files. FindFirst collects the matches (sorted by
  // name; NoMoreFiles when there are none, PathNotFound for a missing
  // directory); FindNext hands out each in turn, then NoMoreFiles.
  [[nodiscard]] DosStatus FindFirst(std::string_view dosPattern, uint8_t attributes, FindState& state) const;
  [[nodiscard]] DosStatus FindNext(FindState& state, FoundFile& out) const;

  bool FileExists(std::string_view dosPath) const;  // a file, not a directory
  // Both paths name one existing file (also through a link or an alias).
  bool SameFile(std::string_view first, std::string_view second) const;
  bool DirectoryExists(std::string_view dosPath) const;
  [[nodiscard]] DosStatus GetAttributes(std::string_view dosPath, uint8_t& attributes) const;
  // Deletes a file; a directory or a read-only file gives AccessDenied.
  [[nodiscard]] DosStatus Delete(std::string_view dosPath);
  // Renames within one drive (NotSameDevice otherwise). An existing target
  // gives AccessDenied, as DOS answers, unless replaceExisting: then the
  // file is flushed to the disk and takes the old name atomically (a
  // read-only target is not replaced).
  [[nodiscard]] DosStatus Rename(std::string_view from, std::string_view to, bool replaceExisting = false);
  // With `ownerOnly` nobody but this user may enter it (mode 0700).
  [[nodiscard]] DosStatus MakeDirectory(std::string_view dosPath, bool ownerOnly = false);
  // Removes an empty directory (AccessDenied while it holds anything).
  [[nodiscard]] DosStatus RemoveDirectory(std::string_view dosPath);
  [[nodiscard]] DosStatus FreeSpace(int drive, uint64_t& bytes) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// True for a valid DOS 8.3 name (upper or lower case letters accepted).
bool IsDos83Name(std::string_view name);
// The same with the wildcards "*" and "?" allowed.
bool IsDos83Pattern(std::string_view name);

}  // namespace jov::platform
