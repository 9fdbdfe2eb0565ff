#pragma once
// DOS names for the entries of a host directory (internal to the platform).

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_status.h"

namespace jov::platform {

struct NamedEntry {
  std::string host;  // the name on the host
  std::string dos;   // its 8.3 name or alias, upper case
};

// DOS names for the names of one directory. Names are taken in sorted order:
// first every name that is a valid 8.3 name once upper-cased keeps it (the
// first of two that differ only in case wins), then each other name gets the
// first free alias BASE~N.EXT. The result is sorted by host name.
std::vector<NamedEntry> AssignDosNames(std::vector<std::string> hostNames);

// The entries of a host directory (without "." and "..") with their DOS names.
DosStatus ListHostDirectory(const std::string& hostDirectory, std::vector<NamedEntry>& entries);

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
