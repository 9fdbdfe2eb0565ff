#pragma once
// Reading JOV.INI into the settings table, one line at a time, without any
// file access: LoadSettings feeds it the file's lines, the tests and the
// fuzz target feed it text from memory.

#include <string_view>

#include "config/settings.h"
#include "config/settings_file.h"

namespace jov {

class IniReader {
 public:
  // Resets the table to its defaults (nothing read yet).
  IniReader(SettingsTable& table, bool monochrome, const CharOptions& chars);

  // The next line of the file, without its line end; lines count from 1.
  void ReadLine(std::string_view line);

  // After the last line: fixes the values at load, clears the states and
  // applies the limits. Returns the Alt-letter macro mask.
  uint32_t Finish();

 private:
  enum class Mode : uint8_t { NoSection, Section, Macros, Ignoring };
  void ReadHeader(const std::string& name);
  void ReadKey(const std::string& key, std::string_view value);
  void ReadMacro(const std::string& key, std::string_view value);
  void Bad() { table_.RecordSettingsError(lineNumber_); }

  SettingsTable& table_;
  const CharOptions& chars_;
  int32_t lineNumber_ = 0;
  Mode mode_ = Mode::NoSection;
  SectionId section_ = SectionId::Environment;
};

// The value's leading number ("+12", "-3", "40 columns"), 0 without one;
// held to the 16-bit range.
int16_t LeadingNumber(std::string_view text);

// "Yellow Blue", "14 1", "Whatever(14) Blue(1)": background * 16 +
// foreground, or kColourInvalid.
int16_t ParseColourPair(std::string_view text);

}  // namespace jov
