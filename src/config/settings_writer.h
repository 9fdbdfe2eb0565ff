#pragma once
// Writing the changed settings back into the lines of JOV.INI, without any
// file access: SaveSettings feeds it the old file's lines and sends what it
// emits to JOVNEW.INI.

#include <functional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace jov {

// Gives every integer, enumerated and colour setting state 1 when its value
// differs from the value at load, else 0 (string settings keep the state a
// dialog gave them). True when any setting is to be written.
bool MarkChangedSettings(SettingsTable& table);

// The line a setting is written as: "TabStops = 4", "Beep = Yes",
// "EditWinText = Yellow(14) Blue(1)", "CustomEditor = \"  vi\"".
std::string SettingLine(const Settings& setting);

using IniLineSink = std::function<void(std::string_view line)>;

class IniRewriter {
 public:
  IniRewriter(SettingsTable& table, IniLineSink sink);

  // The next line of the old file.
  void CopyLine(std::string_view line);
  // After the old file's last line (or without an old file): the changed
  // settings not written yet, with the sections the old file lacked.
  void Finish();

 private:
  enum class Mode : uint8_t { NoSection, Section, Copying };
  void Emit(std::string_view line);
  void EmitHeldBlanks();
  void WritePending(SectionId section);
  void WritePendingOfCurrent();

  SettingsTable& table_;
  IniLineSink sink_;
  std::vector<std::string> heldBlanks_;
  bool wroteAny_ = false;
  Mode mode_ = Mode::NoSection;
  SectionId section_ = SectionId::Environment;
};

}  // namespace jov
