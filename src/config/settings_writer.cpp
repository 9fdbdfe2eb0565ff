#include "config/settings_writer.h"

#include "config/ascii.h"
#include "config/ini_line.h"
#include "config/value_words.h"

namespace jov {
namespace {

// Quotes keep what the reader would otherwise strip from the value's ends:
// white space, "=", and a leading double quote.
bool NeedsQuotes(std::string_view text) {
  return IsIniSpace(text.front()) || IsIniSpace(text.back()) || text.front() == '=' || text.back() == '=' ||
         text.front() == '"';
}

std::string ColourName(int colour) {
  return std::string(WordForValue(words::kColours, static_cast<int16_t>(colour))) + "(" +
         std::to_string(colour) + ")";
}

}  // namespace

bool MarkChangedSettings(SettingsTable& table) {
  bool any = false;
  for (int i = 0; i < kSettingCount; ++i) {
    Settings& s = table.Record(static_cast<SettingId>(i));
    if (s.def->kind != SettingKind::String) s.state = s.value != s.valueAtLoad ? kStateChanged : kStateUnseen;
    any = any || s.state > 0;
  }
  return any;
}

std::string SettingLine(const Settings& s) {
  std::string line = std::string(s.def->name) + " = ";
  switch (s.def->kind) {
    case SettingKind::Integer:
      line += std::to_string(s.value);
      break;
    case SettingKind::Enumerated:
      line += WordForValue(s.def->words, s.value).substr(0, 25);
      break;
    case SettingKind::ColourPair:
      // Unset and invalid pairs have no colour names: an empty value reads
      // back as "not given".
      if (s.value >= 0 && s.value < 256) line += ColourName(s.value & 15) + " " + ColourName(s.value >> 4);
      break;
    case SettingKind::String:
      // An empty value reads as "unchanged", which would bring a default
      // such as KermitPath's back; quotes keep it empty.
      if (s.text.empty()) {
        if (!s.defaultText.empty()) line += "\"\"";
        break;
      }
      line += NeedsQuotes(s.text) ? "\"" + s.text + "\"" : s.text;
      break;
  }
  return line;
}

IniRewriter::IniRewriter(SettingsTable& table, IniLineSink sink) : table_(table), sink_(std::move(sink)) {
  for (int i = 0; i < kSectionCount; ++i) table_.SetSectionSeen(static_cast<SectionId>(i), false);
}

void IniRewriter::Emit(std::string_view line) {
  sink_(line);
  wroteAny_ = true;
}

void IniRewriter::EmitHeldBlanks() {
  for (const std::string& blank : heldBlanks_) Emit(blank);
  heldBlanks_.clear();
}

void IniRewriter::WritePending(SectionId section) {
  for (Settings& s : table_.Section(section)) {
    if (s.state > 0) {
      Emit(SettingLine(s));
      s.state = kStateWritten;
    }
  }
}

void IniRewriter::WritePendingOfCurrent() {
  if (mode_ == Mode::Section) WritePending(section_);
}

void IniRewriter::CopyLine(std::string_view raw) {
  IniLine line = ClassifyIniLine(raw);
  if (line.kind == IniLineKind::Blank) {
    heldBlanks_.emplace_back(raw);
    return;
  }
  if (line.kind == IniLineKind::Header) {
    IniHeader header = MatchIniHeader(line.name);
    // An unknown header does not end the section (the reader reads on in
    // it), so the section's settings are not written before it.
    if (header.macros || header.section) {
      WritePendingOfCurrent();
      if (header.macros || table_.SectionSeen(*header.section)) {
        mode_ = Mode::Copying;
      } else {
        mode_ = Mode::Section;
        section_ = *header.section;
        table_.SetSectionSeen(section_, true);
      }
    }
  } else if (line.kind == IniLineKind::Key && mode_ == Mode::Section) {
    Settings* s = table_.Find(section_, line.name);
    if (s != nullptr && s->state > 0) {
      EmitHeldBlanks();
      Emit(SettingLine(*s));
      s->state = kStateWritten;
      return;
    }
  }
  EmitHeldBlanks();
  Emit(raw);
}

void IniRewriter::Finish() {
  WritePendingOfCurrent();
  heldBlanks_.clear();
  for (int i = 0; i < kSectionCount; ++i) {
    auto id = static_cast<SectionId>(i);
    if (table_.SectionSeen(id)) continue;
    bool pending = false;
    for (const Settings& s : table_.Section(id)) pending = pending || s.state > 0;
    if (!pending) continue;
    if (wroteAny_) {
      Emit("");
      Emit("");
    }
    Emit("[" + std::string(SectionName(id)) + "]");
    Emit("");
    WritePending(id);
  }
}

}  // namespace jov
