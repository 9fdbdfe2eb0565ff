#pragma once
// The settings table: every user setting of Jovix, grouped in the sections
// Environment, Editor, DataCom, Transfer and Colors, with the value the
// program uses now. JOV.INI fills it at start-up and is rewritten from it at
// Exit (config/settings_file.h). Readers look a setting up by its key (as
// written in JOV.INI, any case) or by its SettingId; the options dialogs
// store new values through SetValue / SetText.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "status/messages.h"

namespace jov {

enum class SectionId : uint8_t { Environment, Editor, DataCom, Transfer, Colors };
constexpr int kSectionCount = 5;

// "Environment", "Editor", "DataCom", "Transfer", "Colors".
std::string_view SectionName(SectionId section);

// Every setting, in table order (section by section, as JOV.INI lists them).
enum class SettingId : uint8_t {
  // Environment
  ShowCharBar,
  ShowImmedWin,
  ImmedWinLines,
  ImmedWinSaveLines,
  Beep,
  HighRes,
  // Editor
  InsertReplace,  // key "Insert/Replace": 1 insert, 0 replace
  CommentAlign,
  ConvertCommands,
  ConvertSpecialChars,
  CommentHighlight,
  AutoIndent,
  LineLength,
  TabStops,
  CustomEditor,
  // DataCom
  Port,
  Baud,
  Parity,
  Checksum,
  CustomKermit,
  RetryLimit,
  KermitPath,
  KermitPacketDelay,
  // Transfer
  Angle,
  FractionMark,
  VarManage,
  EnhancedTransfer,
  // Colors: ColorSet, then the colour classes 1 to 17 in slot order.
  ColorSet,
  EditWinText,
  EditWinSelect,
  EditWinComment,
  WinFrame,
  WinTitle,
  WinTitleSelect,
  SystemText,
  SystemSelect,
  ShortCutKey,
  ShortCutKeySelect,
  Shadow,
  ImmedWinText,
  ImmedWinSelect,
  HelpWinText,
  HelpWinSelect,
  HelpWinLink,
  HelpWinBold,
};
constexpr int kSettingCount = static_cast<int>(SettingId::HelpWinBold) + 1;

// Colour pairs: background * 16 + foreground, or one of these.
constexpr int16_t kColourUnset = 256;    // not given in JOV.INI
constexpr int16_t kColourInvalid = 512;  // given, but not a valid pair
constexpr int kColourClassCount = 17;

// ColorSet values.
constexpr int16_t kColourSetCustom = 0;
constexpr int16_t kColourSetDay = 1;
constexpr int16_t kColourSetNight = 2;
constexpr int16_t kColourSetMono = 3;

enum class SettingKind : uint8_t {
  Integer,
  String,
  Enumerated,  // one word of its value-word table
  ColourPair,  // two colours: foreground, background
};

struct ValueWord {
  std::string_view word;
  int16_t value;
};
using ValueWords = std::span<const ValueWord>;

// What never changes about a setting.
struct SettingDef {
  SettingId id;
  SectionId section;
  std::string_view name;  // the key in JOV.INI
  SettingKind kind;
  ValueWords words;  // enumerated settings and colour pairs (the colour names)
  // Integer, enumerated and colour settings. String settings default to
  // none, except KermitPath ("JOVKERM.EXE", in the record's defaultText).
  int16_t defaultValue;
};

// Setting states.
constexpr int16_t kStateUnseen = 0;
constexpr int16_t kStateChanged = 1;  // read from the file, or set by a dialog
constexpr int16_t kStateWritten = -1;

// One setting record of the table.
struct Settings {
  const SettingDef* def = nullptr;
  int16_t state = kStateUnseen;
  int16_t value = 0;        // current value (not string settings)
  int16_t valueAtLoad = 0;  // after loading, before the limits: detects changes
  int16_t defaultValue = 0;
  std::string text;  // current value of a string setting; empty = none
  std::string defaultText;
};

// A keyboard macro of the "macros" section: Ctrl+letter (key code 1 to 26)
// or Alt+letter (the BIOS key code: scan code in the high byte), and the
// lines the editor inserts.
struct Macro {
  uint16_t keyCode = 0;
  std::vector<std::string> lines;
};

// Key codes of Ctrl+letter and Alt+letter (letter A-Z, either case); 0 for
// anything else.
uint16_t CtrlMacroKey(char letter);
uint16_t AltMacroKey(char letter);

class SettingsTable {
 public:
  // Every setting at its default (ColorSet 1), nothing read.
  SettingsTable();

  // Back to the defaults: state 0, current = default, macros and the
  // settings error cleared. On a monochrome adapter ColorSet defaults to 3.
  void ResetToDefaults(bool monochrome);

  // By key in any section, case-insensitively; nullptr when unknown.
  Settings* Find(std::string_view key);
  const Settings* Find(std::string_view key) const;
  // By key within one section.
  Settings* Find(SectionId section, std::string_view key);

  Settings& Record(SettingId id) { return records_[Index(id)]; }
  const Settings& Record(SettingId id) const { return records_[Index(id)]; }
  // The records of one section, in table order.
  std::span<Settings> Section(SectionId section);
  std::span<const Settings> Section(SectionId section) const;

  int16_t Value(SettingId id) const { return Record(id).value; }
  bool IsOn(SettingId id) const { return Record(id).value != 0; }
  const std::string& Text(SettingId id) const { return Record(id).text; }
  // The current value of an integer, enumerated or colour setting; changes
  // are found at save time by comparing with the value at load.
  void SetValue(SettingId id, int16_t value) { Record(id).value = value; }
  // A string setting's new text (empty removes it); marks it changed, as a
  // key read from the file is.
  void SetText(SettingId id, std::string_view text);

  // The ones read everywhere.
  int16_t LineLength() const { return Value(SettingId::LineLength); }
  int16_t CommentAlign() const { return Value(SettingId::CommentAlign); }
  int16_t TabStops() const { return Value(SettingId::TabStops); }
  int16_t ColorSet() const { return Value(SettingId::ColorSet); }
  // Row limit of an edit window: 32756 / LineLength.
  int MaxLineCount() const { return 32756 / LineLength(); }
  // Colour class 1 to 17 (EditWinText .. HelpWinBold): an attribute, or
  // kColourUnset / kColourInvalid.
  int16_t ColourItem(int colourClass) const;
  static SettingId ColourItemId(int colourClass);
  // The custom colour set, column 0 of the colour table: a copy of the Day
  // set at the start, each item given in JOV.INI written in as it is read.
  uint8_t CustomColour(int colourClass) const;
  void SetCustomColour(int colourClass, uint8_t attribute);

  // Macros in file order; the first one with the key code wins.
  const std::vector<Macro>& Macros() const { return macros_; }
  const Macro* FindMacro(uint16_t keyCode) const;
  void AddMacro(Macro macro);
  // Bit i set: Alt + ('A' + i) is a macro (for the menu bar).
  uint32_t AltMacroMask() const { return altMacroMask_; }

  // The settings error of the last load: 0 none, a positive line number
  // (the first bad line), or a negative message code (-307 read error).
  int32_t SettingsError() const { return settingsError_; }
  // Keeps the first error only.
  void RecordSettingsError(int32_t error);
  // What to report once the screen is up: 0, -600 formatted with the line
  // number or -307 with "JOV.INI" (both return -9999), or the code.
  [[nodiscard]] ErrorCode SettingsErrorStatus(Messages& messages) const;

  // Section seen flags, used while reading and writing JOV.INI.
  bool SectionSeen(SectionId section) const { return seen_[static_cast<size_t>(section)]; }
  void SetSectionSeen(SectionId section, bool seen) { seen_[static_cast<size_t>(section)] = seen; }

 private:
  static size_t Index(SettingId id) { return static_cast<size_t>(id); }
  std::array<Settings, kSettingCount> records_;
  std::array<bool, kSectionCount> seen_{};
  std::array<uint8_t, kColourClassCount> customColours_{};
  std::vector<Macro> macros_;
  uint32_t altMacroMask_ = 0;
  int32_t settingsError_ = 0;
};

// The static definitions, in table order.
std::span<const SettingDef> SettingDefinitions();
// The value-word tables named in the definitions.
ValueWords YesNoWords();
ValueWords ColourWords();
// The Day colour set, item 1 to 17 at index 0 to 16.
std::span<const uint8_t, kColourClassCount> DayColours();

// The word a value is written as: the first word of the table with that
// value, or empty.
std::string_view WordForValue(ValueWords words, int16_t value);
// The value of a whole word (any case); false when it is not in the table.
bool ValueForWord(ValueWords words, std::string_view word, int16_t& value);

}  // namespace jov
