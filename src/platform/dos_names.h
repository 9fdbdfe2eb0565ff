#pragma once
// DOS names for the entries of a host directory (internal to the platform).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_status.h"

namespace jov::platform {

struct NamedEntry {
  std::string host;  // the name on the host
  std::string dos;   // its 8.3 name or alias, upper case
};

// The DOS names one directory has shown during this run: host name to DOS
// name. A name once shown stays with its host file, so that a file opened
// as MYLONG~1.APP is saved into the same host file even when a sibling that
// sorts before it appears meanwhile.
using ShownNames = std::map<std::string, std::string>;

// DOS names for the names of one directory. A name shown before keeps its
// DOS name. The others are taken in sorted order: first every name that is
// a valid 8.3 name once upper-cased keeps it (the first of two that differ
// only in case wins), then each other name gets the first free alias
// BASE~N.EXT. An alias shown for a file that is gone stays reserved (a save
// through it creates a file of that name instead of reaching a newcomer);
// only a host file of exactly that name takes it over. `shown` receives
// the new names. The result is sorted by host name.
std::vector<NamedEntry> AssignDosNames(std::vector<std::string> hostNames, ShownNames& shown);

// The entries of a host directory (without "." and "..") with their DOS names.
[[nodiscard]] DosStatus ListHostDirectory(const std::string& hostDirectory, ShownNames& shown, std::vector<NamedEntry>& entries);

// A name as DOS compares it: upper case, a trailing point dropped ("A." is "A").
std::string CanonicalDosName(std::string_view name);

// DOS wildcard matching of an 8.3 name (or "." and "..") against a pattern:
// both split into an 8-character name and a 3-character extension; "*" fills
// the rest of its field with "?", and "?" matches any character, the padding
// included ("A?.APP" matches A.APP). A pattern without a point has an empty
// extension, so "*" matches only names without one.
bool MatchesDosPattern(std::string_view pattern, std::string_view dosName);

std::string UpperAscii(std::string_view text);

}  // namespace jov::platform
