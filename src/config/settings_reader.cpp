/*
 * Turns the lines of JOV.INI into table values; a bad line is recorded and reading goes on with
 * the next. The constructor resets the table, then ReadLine classifies each line, and the mode
 * left by the last recognised header decides whether a key goes to ReadKey, to ReadMacro or
 * nowhere. Finish must come last: it fixes the values that a later save compares with, and only
 * then applies the limits.
 */
#include "config/settings_reader.h"

#include <algorithm>

#include "config/ascii.h"
#include "config/ini_line.h"
#include "config/value_words.h"
#include "translate/text_translate.h"

namespace jov {
namespace {

// A colour word: a number 0 to 15, text ending in "(n)", or a colour name.
// -1 when it is none of these.
int ParseColour(std::string_view word) {
  // Text before a parenthesis is ignored, so "Whatever(14)" gives 14 and the number wins over the
  // name. The writer produces this form.
  size_t paren = word.find('(');
  std::string_view digits = word;
  if (paren != std::string_view::npos) {
    digits = word.substr(paren + 1);
    if (!digits.empty() && digits.back() == ')') digits.remove_suffix(1);
  } else if (word.empty() || !IsAsciiDigit(word.front())) {
    int16_t value = 0;
    return ValueForWord(words::kColours, word, value) ? value : -1;
  }
  if (digits.empty()) return -1;
  int n = 0;
  for (char c : digits) {
    if (!IsAsciiDigit(c)) return -1;
    n = n * 10 + (c - '0');
    // Leaving at the first value above 15 also keeps a long row of digits from overflowing n.
    if (n > 15) return -1;
  }
  return n;
}

// Takes the word off the front of the caller's view, so repeated calls walk along the text; an
// empty result means nothing is left.
std::string_view NextWord(std::string_view& text) {
  while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
  size_t end = 0;
  while (end < text.size() && !IsIniSpace(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// The macro text as lines: "\n" (backslash, n) separates them.
std::vector<std::string> SplitMacroLines(std::string_view text) {
  // Starting with one line means that text without a separator gives one line, and a trailing
  // separator leaves an empty last line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

void Clamp(SettingsTable& table, SettingId id, int low, int high) {
  table.SetValue(id, static_cast<int16_t>(std::clamp<int>(table.Value(id), low, high)));
}

void Cut(SettingsTable& table, SettingId id, size_t length) {
  std::string& text = table.Record(id).text;
  if (text.size() > length) text.resize(length);
}

}  // namespace

int16_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long n = 0;
  // Saturates one past INT16_MAX, so long numbers cannot overflow and -32768 stays reachable:
  // "40000" ends as 32767, "-40000" as -32768.
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i) n = std::min<long>(n * 10 + (text[i] - '0'), 32768);
  if (negative) n = -n;
  return static_cast<int16_t>(std::clamp<long>(n, INT16_MIN, INT16_MAX));
}

// The colour class (1 to 17) of a colour setting.
int ColourClassOf(const Settings& s) {
  return static_cast<int>(s.def->id) - static_cast<int>(SettingId::EditWinText) + 1;
}

int16_t ParseColourPair(std::string_view text) {
  int fg = ParseColour(NextWord(text));
  int bg = ParseColour(NextWord(text));
  // A missing or a third word spoils the pair. "Yellow Blue" gives 1 * 16 + 14 = 30; the highest
  // pair is 255, just below kColourUnset.
  if (fg < 0 || bg < 0 || !NextWord(text).empty()) return kColourInvalid;
  return static_cast<int16_t>(bg * 16 + fg);
}

IniReader::IniReader(SettingsTable& table, bool monochrome, const CharOptions& chars)
    : table_(table), chars_(chars) {
  table_.ResetToDefaults(monochrome);
}

void IniReader::ReadLine(std::string_view raw) {
  // Blank and comment lines count too, so a recorded error is the line's position in the file.
  ++lineNumber_;
  IniLine line = ClassifyIniLine(raw);
  switch (line.kind) {
    case IniLineKind::BadChars:
      Bad();
      return;
    case IniLineKind::Blank:
    case IniLineKind::Comment:
      return;
    case IniLineKind::Header:
      ReadHeader(line.name);
      return;
    case IniLineKind::NoSeparator:
      if (mode_ != Mode::Ignoring) Bad();
      return;
    case IniLineKind::Key:
      break;
  }
  switch (mode_) {
    case Mode::NoSection:
      Bad();
      return;
    case Mode::Ignoring:
      return;
    case Mode::Macros:
      ReadMacro(line.name, line.value);
      return;
    case Mode::Section:
      ReadKey(line.name, line.value);
      return;
  }
}

void IniReader::ReadHeader(const std::string& name) {
  IniHeader header = MatchIniHeader(name);
  if (header.macros) {
    mode_ = Mode::Macros;
  } else if (!header.section) {
    Bad();  // the section before goes on
  } else if (table_.SectionSeen(*header.section)) {
    // The first section of a name wins: keys under the repeated header are skipped without an
    // error until another recognised header comes.
    Bad();
    mode_ = Mode::Ignoring;
  } else {
    mode_ = Mode::Section;
    section_ = *header.section;
    table_.SetSectionSeen(section_, true);
  }
}

void IniReader::ReadKey(const std::string& key, std::string_view value) {
  Settings* s = table_.Find(section_, key);
  // The state doubles as the duplicate check, so the first occurrence of a key wins, even one with
  // an empty value.
  if (s == nullptr || s->state != kStateUnseen) {
    Bad();
    return;
  }
  s->state = kStateChanged;
  // Tested before the quotes come off: a bare "KermitPath =" keeps the default, while a quoted
  // empty value clears the text.
  if (value.empty()) return;
  value = UnquoteIniValue(value);
  switch (s->def->kind) {
    case SettingKind::Integer:
      s->value = LeadingNumber(value);
      break;
    case SettingKind::String:
      s->text = std::string(value);
      break;
    case SettingKind::Enumerated:
      if (!ValueForWord(s->def->words, value, s->value)) Bad();
      break;
    case SettingKind::ColourPair:
      s->value = ParseColourPair(value);
      if (s->value == kColourInvalid) {
        Bad();
      } else {
        table_.SetCustomColour(ColourClassOf(*s), static_cast<uint8_t>(s->value));
      }
      break;
  }
}

void IniReader::ReadMacro(const std::string& key, std::string_view value) {
  value = UnquoteIniValue(value);
  // A key of any other length gets kind 0, which ends the test below before key[1] and key[2] are
  // read.
  char kind = key.size() == 3 ? UpperAscii(key[0]) : 0;
  if ((kind != 'C' && kind != 'A') || key[1] != '+' || !IsAsciiLetter(key[2]) || value.empty()) {
    Bad();
    return;
  }
  std::string text;
  TranslateText(value, text, false, chars_);
  Macro macro;
  macro.keyCode = kind == 'C' ? CtrlMacroKey(key[2]) : AltMacroKey(key[2]);
  macro.lines = SplitMacroLines(text);
  table_.AddMacro(std::move(macro));
}

uint32_t IniReader::Finish() {
  for (int i = 0; i < kSettingCount; ++i) {
    Settings& s = table_.Record(static_cast<SettingId>(i));
    // Taken before the limits, so a corrected value counts as changed at save time: LineLength 200
    // is kept here as 200, then becomes 132.
    if (s.def->kind != SettingKind::String) s.valueAtLoad = s.value;
    s.state = kStateUnseen;
  }
  using I = SettingId;
  // LineLength goes first because CommentAlign's upper limit and MaxLineCount, which divides by
  // it, need the corrected value.
  Clamp(table_, I::LineLength, 78, 132);
  Clamp(table_, I::CommentAlign, 0, table_.LineLength() - 1);
  Clamp(table_, I::TabStops, 1, 80);
  Cut(table_, I::CustomEditor, 143);
  Clamp(table_, I::ImmedWinLines, 1, 50);
  Clamp(table_, I::ImmedWinSaveLines, 0, table_.MaxLineCount());
  Cut(table_, I::CustomKermit, 220);
  Cut(table_, I::KermitPath, 143);
  Clamp(table_, I::KermitPacketDelay, 0, 127);
  return table_.AltMacroMask();
}

}  // namespace jov
