/*
 * Holds the fixed definitions of the settings and the table of their current values. One constexpr
 * array drives everything: the constructor ties each record to the definition at the same index,
 * and the section ranges are computed from it at compile time. Resetting fills the records from
 * the definitions, after which lookups by name, section or colour class reach the same records.
 * The table also keeps the custom colours, the macros with a mask of the Alt letters in use, and
 * the first settings error.
 */
#include "config/settings.h"

#include "config/value_words.h"
#include "config/ascii.h"

namespace jov {
namespace {

using K = SettingKind;
using S = SectionId;
using I = SettingId;

// The position of a row is its SettingId, so a new setting needs its row and its enumerator at the
// same place. Rows of String kind carry 0 as their number; their default text is set in
// ResetToDefaults.
constexpr SettingDef kDefs[] = {
    {I::ShowCharBar, S::Environment, "ShowCharBar", K::Enumerated, words::kYesNo, 1},
    {I::ShowImmedWin, S::Environment, "ShowImmedWin", K::Enumerated, words::kYesNo, 1},
    {I::ImmedWinLines, S::Environment, "ImmedWinLines", K::Integer, {}, 3},
    {I::ImmedWinSaveLines, S::Environment, "ImmedWinSaveLines", K::Integer, {}, 0},
    {I::Beep, S::Environment, "Beep", K::Enumerated, words::kYesNo, 1},
    {I::HighRes, S::Environment, "HighRes", K::Enumerated, words::kYesNo, 0},

    {I::InsertReplace, S::Editor, "Insert/Replace", K::Enumerated, words::kInsertReplace, 1},
    {I::CommentAlign, S::Editor, "CommentAlign", K::Integer, {}, 41},
    {I::ConvertCommands, S::Editor, "ConvertCommands", K::Enumerated, words::kYesNo, 1},
    {I::ConvertSpecialChars, S::Editor, "ConvertSpecialChars", K::Enumerated, words::kYesNo, 1},
    {I::CommentHighlight, S::Editor, "CommentHighlight", K::Enumerated, words::kYesNo, 1},
    {I::AutoIndent, S::Editor, "AutoIndent", K::Enumerated, words::kYesNo, 1},
    {I::LineLength, S::Editor, "LineLength", K::Integer, {}, 78},
    {I::TabStops, S::Editor, "TabStops", K::Integer, {}, 2},
    {I::CustomEditor, S::Editor, "CustomEditor", K::String, {}, 0},

    {I::Port, S::DataCom, "Port", K::Enumerated, words::kPort, 1},
    {I::Baud, S::DataCom, "Baud", K::Enumerated, words::kBaud, 9600},
    {I::Parity, S::DataCom, "Parity", K::Enumerated, words::kParity, 0},
    {I::Checksum, S::DataCom, "Checksum", K::Enumerated, words::kChecksum, 3},
    {I::CustomKermit, S::DataCom, "CustomKermit", K::String, {}, 0},
    {I::RetryLimit, S::DataCom, "RetryLimit", K::Integer, {}, 3},
    {I::KermitPath, S::DataCom, "KermitPath", K::String, {}, 0},
    {I::KermitPacketDelay, S::DataCom, "KermitPacketDelay", K::Integer, {}, 20},

    {I::Angle, S::Transfer, "Angle", K::Enumerated, words::kAngle, 1},
    {I::FractionMark, S::Transfer, "FractionMark", K::Enumerated, words::kFractionMark, 1},
    {I::VarManage, S::Transfer, "VarManage", K::Enumerated, words::kVarManage, 2},
    {I::EnhancedTransfer, S::Transfer, "EnhancedTransfer", K::Enumerated, words::kYesNo, 0},

    {I::ColorSet, S::Colors, "ColorSet", K::Enumerated, words::kColourSet, kColourSetDay},
    {I::EditWinText, S::Colors, "EditWinText", K::ColourPair, words::kColours, kColourUnset},
    {I::EditWinSelect, S::Colors, "EditWinSelect", K::ColourPair, words::kColours, kColourUnset},
    {I::EditWinComment, S::Colors, "EditWinComment", K::ColourPair, words::kColours, kColourUnset},
    {I::WinFrame, S::Colors, "WinFrame", K::ColourPair, words::kColours, kColourUnset},
    {I::WinTitle, S::Colors, "WinTitle", K::ColourPair, words::kColours, kColourUnset},
    {I::WinTitleSelect, S::Colors, "WinTitleSelect", K::ColourPair, words::kColours, kColourUnset},
    {I::SystemText, S::Colors, "SystemText", K::ColourPair, words::kColours, kColourUnset},
    {I::SystemSelect, S::Colors, "SystemSelect", K::ColourPair, words::kColours, kColourUnset},
    {I::ShortCutKey, S::Colors, "ShortCutKey", K::ColourPair, words::kColours, kColourUnset},
    {I::ShortCutKeySelect, S::Colors, "ShortCutKeySelect", K::ColourPair, words::kColours, kColourUnset},
    {I::Shadow, S::Colors, "Shadow", K::ColourPair, words::kColours, kColourUnset},
    {I::ImmedWinText, S::Colors, "ImmedWinText", K::ColourPair, words::kColours, kColourUnset},
    {I::ImmedWinSelect, S::Colors, "ImmedWinSelect", K::ColourPair, words::kColours, kColourUnset},
    {I::HelpWinText, S::Colors, "HelpWinText", K::ColourPair, words::kColours, kColourUnset},
    {I::HelpWinSelect, S::Colors, "HelpWinSelect", K::ColourPair, words::kColours, kColourUnset},
    {I::HelpWinLink, S::Colors, "HelpWinLink", K::ColourPair, words::kColours, kColourUnset},
    {I::HelpWinBold, S::Colors, "HelpWinBold", K::ColourPair, words::kColours, kColourUnset},
};
// A shorter table would leave the constructor pointing records past its end.
static_assert(std::size(kDefs) == kSettingCount);

constexpr bool DefsInIdOrder() {
  for (size_t i = 0; i < std::size(kDefs); ++i) {
    if (static_cast<size_t>(kDefs[i].id) != i) return false;
    // Equal or rising sections keep each section in one unbroken run; a section that came back
    // later would make its range take in rows of the sections between.
    if (i > 0 && kDefs[i].section < kDefs[i - 1].section) return false;
  }
  return true;
}
static_assert(DefsInIdOrder(), "the table is in SettingId order, section by section");

constexpr std::string_view kSectionNames[kSectionCount] = {"Environment", "Editor", "DataCom", "Transfer",
                                                           "Colors"};

// First and one-past-last record of each section.
constexpr std::array<std::pair<size_t, size_t>, kSectionCount> SectionBounds() {
  std::array<std::pair<size_t, size_t>, kSectionCount> bounds{};
  for (size_t i = 0; i < std::size(kDefs); ++i) {
    auto& b = bounds[static_cast<size_t>(kDefs[i].section)];
    // An end of 0 marks a section not met yet, since a stored end is at least 1. Environment has
    // six rows and becomes {0, 6}; Editor has nine and becomes {6, 15}.
    if (b.second == 0) b.first = i;
    b.second = i + 1;
  }
  return bounds;
}
constexpr auto kSectionBounds = SectionBounds();

// BIOS scan codes of the letters A to Z, for Alt+letter key codes.
constexpr uint8_t kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

std::string_view SectionName(SectionId section) { return kSectionNames[static_cast<size_t>(section)]; }

std::span<const SettingDef> SettingDefinitions() { return kDefs; }

ValueWords YesNoWords() { return words::kYesNo; }
ValueWords ColourWords() { return words::kColours; }

std::span<const uint8_t, kColourClassCount> DayColours() {
  // One attribute per colour class, class 1 first, in the order of the colour rows from
  // EditWinText on. The array is static, so the returned span stays valid.
  static constexpr std::array<uint8_t, kColourClassCount> kDay = {
      0x70, 0x07, 0x71, 0x31, 0x31, 0x13, 0x17, 0x5F, 0x1F, 0x1F, 0x00, 0x78, 0x07, 0x07, 0x70, 0x0B, 0x0F};
  return kDay;
}

// The first row with the value wins, so in a table with several words for one value the earliest
// is the one given. An unknown value gives an empty view.
std::string_view WordForValue(ValueWords table, int16_t value) {
  for (const ValueWord& w : table) {
    if (w.value == value) return w.word;
  }
  return {};
}

// Case is ignored. When no word matches, `value` is left as it was, so a caller can keep its
// earlier value by testing the result.
bool ValueForWord(ValueWords table, std::string_view word, int16_t& value) {
  for (const ValueWord& w : table) {
    if (EqualsIgnoreCase(w.word, word)) {
      value = w.value;
      return true;
    }
  }
  return false;
}

// Letters of either case map to 1 to 26, the control codes: 'c' gives 3. Anything else gives 0,
// which no letter produces.
uint16_t CtrlMacroKey(char letter) {
  return IsAsciiLetter(letter) ? static_cast<uint16_t>(UpperAscii(letter) - 'A' + 1) : 0;
}

// The scan code goes in the high byte and the low byte is zero: 'a' gives 0x1E00. These codes
// therefore never meet the 1 to 26 of CtrlMacroKey.
uint16_t AltMacroKey(char letter) {
  return IsAsciiLetter(letter) ? static_cast<uint16_t>(kLetterScanCodes[UpperAscii(letter) - 'A'] << 8) : 0;
}

SettingsTable::SettingsTable() {
  // The definitions must be linked before the reset, which reads each default through `def`.
  for (size_t i = 0; i < records_.size(); ++i) records_[i].def = &kDefs[i];
  ResetToDefaults(false);
}

// Brings back the state before any settings were read, including macros, custom colours and the
// recorded error. The `def` links stay.
void SettingsTable::ResetToDefaults(bool monochrome) {
  for (Settings& s : records_) {
    s.state = kStateUnseen;
    s.defaultValue = s.def->defaultValue;
    s.defaultText.clear();
    s.value = s.defaultValue;
    s.valueAtLoad = s.defaultValue;
    s.text = s.defaultText;
  }
  // The loop has just emptied all texts, so this must follow it. KermitPath is the one setting
  // whose default text is not empty.
  Settings& kermit = Record(SettingId::KermitPath);
  kermit.defaultText = MessageTableText(msg::kKermitProgramName);
  kermit.text = kermit.defaultText;
  if (monochrome) {
    Settings& set = Record(SettingId::ColorSet);
    // The default changes along with the value, so a monochrome start does not look like a setting
    // that departs from its default.
    set.defaultValue = kColourSetMono;
    set.value = kColourSetMono;
    set.valueAtLoad = kColourSetMono;
  }
  std::copy(DayColours().begin(), DayColours().end(), customColours_.begin());
  seen_.fill(false);
  macros_.clear();
  // The mask mirrors the macro list and has to be cleared with it, or letters without a macro
  // would stay marked.
  altMacroMask_ = 0;
  settingsError_ = 0;
}

// Searches all sections and ignores case; null means the key is unknown.
Settings* SettingsTable::Find(std::string_view key) {
  for (Settings& s : records_) {
    if (EqualsIgnoreCase(s.def->name, key)) return &s;
  }
  return nullptr;
}

const Settings* SettingsTable::Find(std::string_view key) const {
  // Casting const away is sound here because the search changes nothing and the result is const
  // again.
  return const_cast<SettingsTable*>(this)->Find(key);
}

// Looks only within the given section, so a known key written under the wrong header gives null.
Settings* SettingsTable::Find(SectionId section, std::string_view key) {
  for (Settings& s : Section(section)) {
    if (EqualsIgnoreCase(s.def->name, key)) return &s;
  }
  return nullptr;
}

std::span<Settings> SettingsTable::Section(SectionId section) {
  auto [first, last] = kSectionBounds[static_cast<size_t>(section)];
  // The bounds index the definitions, and they fit the records because both have the same order.
  // For Editor, {6, 15} becomes nine records from index 6.
  return std::span<Settings>(records_).subspan(first, last - first);
}

std::span<const Settings> SettingsTable::Section(SectionId section) const {
  return const_cast<SettingsTable*>(this)->Section(section);
}

void SettingsTable::SetText(SettingId id, std::string_view text) {
  Settings& s = Record(id);
  s.text = std::string(text);
  // The record is marked changed even when the new text equals the old one.
  s.state = kStateChanged;
}

SettingId SettingsTable::ColourItemId(int colourClass) {
  // Classes count from 1 and follow the enumerators: class 1 is EditWinText, class 17 HelpWinBold.
  // The colour ids must stay consecutive, and the range is for the caller to check.
  return static_cast<SettingId>(static_cast<int>(SettingId::EditWinText) + colourClass - 1);
}

int16_t SettingsTable::ColourItem(int colourClass) const {
  // The check comes before the conversion, since class 0 would otherwise land on ColorSet.
  if (colourClass < 1 || colourClass > kColourClassCount) return kColourInvalid;
  return Value(ColourItemId(colourClass));
}

uint8_t SettingsTable::CustomColour(int colourClass) const {
  // An out-of-range class reads as 0, which is also a possible attribute, so the result alone does
  // not reveal a bad class.
  if (colourClass < 1 || colourClass > kColourClassCount) return 0;
  return customColours_[static_cast<size_t>(colourClass - 1)];
}

void SettingsTable::SetCustomColour(int colourClass, uint8_t attribute) {
  if (colourClass < 1 || colourClass > kColourClassCount) return;
  customColours_[static_cast<size_t>(colourClass - 1)] = attribute;
}

// With two macros on one key, the one added first is found, because AddMacro appends without
// looking for duplicates.
const Macro* SettingsTable::FindMacro(uint16_t keyCode) const {
  for (const Macro& m : macros_) {
    if (m.keyCode == keyCode) return &m;
  }
  return nullptr;
}

void SettingsTable::AddMacro(Macro macro) {
  for (int i = 0; i < 26; ++i) {
    // Bit 0 stands for Alt+A and bit 25 for Alt+Z: a key code of 0x3000 is Alt+B and sets bit 1. A
    // Ctrl macro matches no letter and leaves the mask alone.
    if (macro.keyCode == AltMacroKey(static_cast<char>('A' + i))) altMacroMask_ |= 1u << i;
  }
  macros_.push_back(std::move(macro));
}

void SettingsTable::RecordSettingsError(int32_t error) {
  // Only the first error is kept; 0 means none so far, and ResetToDefaults makes room for a new
  // one.
  if (settingsError_ == 0) settingsError_ = error;
}

ErrorCode SettingsTable::SettingsErrorStatus(Messages& messages) const {
  // The sign tells the two uses apart: a positive number is put into the invalid-data message,
  // while zero and the remaining codes are returned unchanged.
  if (settingsError_ > 0) return messages.FormatMessageInt(msg::kInvalidSettingsData, settingsError_);
  // The read error's text names a file: fill it in rather than show "%s".
  if (settingsError_ == msg::kCannotReadFile) return messages.FormatMessageString(msg::kCannotReadFile,
                                                                      MessageTableText(msg::kSettingsFileName));
  return static_cast<ErrorCode>(settingsError_);
}

}  // namespace jov
