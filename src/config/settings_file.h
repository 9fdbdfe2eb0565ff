#pragma once
// JOV.INI: loading the settings table at start-up and writing it back at
// Exit. The rewrite keeps the user's lines, comments and order; it goes to
// JOVNEW.INI first, which replaces JOV.INI only once it is complete, so a
// failed write never costs the user the old file.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "translate/calc_chars.h"

namespace jov {

// The settings directory joined with "JOV.INI" / "JOVNEW.INI".
std::string SettingsFilePath(std::string_view settingsDirectory);
std::string NewSettingsFilePath(std::string_view settingsDirectory);

// Fills the table with the defaults and then with JOV.INI from the settings
// directory (a missing file leaves the defaults). Returns the Alt-letter
// macro mask. Macro texts get their escapes in canonical form (`chars`:
// the /F direct-character flag; digraphs are not converted). Errors in the file never fail the load: the first bad line
// (or -307 after a read error) is kept as table.SettingsError().
uint32_t LoadSettings(SettingsTable& table, const platform::FileSystem& fs, std::string_view settingsDirectory,
                      bool monochrome, const CharOptions& chars);

// The same over the bytes of a JOV.INI held in memory (DOS text: CR LF or
// LF line ends, Ctrl+Z ends the text).
uint32_t LoadSettingsText(SettingsTable& table, std::string_view fileText, bool monochrome,
                          const CharOptions& chars);

// Writes the changed settings back into JOV.INI; touches nothing when no
// setting changed. Returns 0, or -304, -307, -308, -601 after reporting
// it (the old JOV.INI is then unchanged).
[[nodiscard]] ErrorCode SaveSettings(SettingsTable& table, platform::FileSystem& fs, Messages& messages,
                                     std::string_view settingsDirectory);

}  // namespace jov
