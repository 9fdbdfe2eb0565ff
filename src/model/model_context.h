#pragma once
// What reading and writing application files depends on besides the
// application: the file system, the settings table, the messages and the
// /F screen flag.

#include "platform/dos_fs.h"
#include "status/messages.h"
#include "translate/calc_chars.h"

namespace jov {

class SettingsTable;

struct FileContext {
  platform::FileSystem& fs;
  const SettingsTable& settings;
  Messages& messages;
  bool directChars = false;  // /F: the screen shows the calculator's symbols

  // The character options of the moment (ConvertSpecialChars and /F).
  CharOptions Chars() const;
};

}  // namespace jov
