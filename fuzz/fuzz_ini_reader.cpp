// Reads arbitrary bytes as a JOV.INI, then rewrites them with a few changed
// settings and reads the result again: the reread must give exactly the
// values the table held, and every limit must hold after each load.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/dos_text.h"
#include "config/settings_file.h"
#include "config/settings_writer.h"

namespace {

// Run after both loads. Two upper limits depend on other values: the comment column must stay
// below the current line length, so at most 77 when that is 78, and the saved window lines may not
// exceed MaxLineCount().
void CheckLimits(const jov::SettingsTable& t) {
  using jov::SettingId;
  bool ok = t.LineLength() >= 78 && t.LineLength() <= 132 && t.CommentAlign() >= 0 &&
            t.CommentAlign() < t.LineLength() && t.TabStops() >= 1 && t.TabStops() <= 80 &&
            t.Value(SettingId::ImmedWinLines) >= 1 && t.Value(SettingId::ImmedWinLines) <= 50 &&
            t.Value(SettingId::ImmedWinSaveLines) >= 0 && t.Value(SettingId::ImmedWinSaveLines) <= t.MaxLineCount() &&
            t.Value(SettingId::KermitPacketDelay) >= 0 && t.Value(SettingId::KermitPacketDelay) <= 127 &&
            t.Text(SettingId::CustomEditor).size() <= 143 && t.Text(SettingId::CustomKermit).size() <= 220 &&
            t.Text(SettingId::KermitPath).size() <= 143 && t.SettingsError() >= jov::msg::kCannotReadFile;
  if (!ok) std::abort();
}

// A printable text made of the input, for a string setting.
std::string PrintableText(std::string_view bytes, size_t limit) {
  // The limit counts input bytes before filtering, so the text can come out shorter: with limit 4,
  // "a\tbcd" gives "abc". Dropping control characters keeps line ends out of the value.
  std::string text;
  for (char c : bytes.substr(0, limit)) {
    if (c >= 32 && c <= 126) text += c;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const jov::CharOptions chars{};
  jov::SettingsTable table;
  jov::LoadSettingsText(table, input, false, chars);
  CheckLimits(table);

  using jov::SettingId;
  // Gives a different value that stays within 1 to 80: 8 becomes 9, and 80 wraps to 1.
  table.SetValue(SettingId::TabStops, static_cast<int16_t>(table.TabStops() % 80 + 1));
  table.SetValue(SettingId::Beep, static_cast<int16_t>(!table.IsOn(SettingId::Beep)));
  table.SetValue(SettingId::HelpWinLink, static_cast<int16_t>(size & 0xFF));
  table.SetText(SettingId::KermitPath, PrintableText(input, 143));
  table.SetText(SettingId::CustomEditor, PrintableText(input.substr(input.size() / 2), 143));
  // Copied after the edits and before MarkChangedSettings receives the table, so it holds just the
  // values the reread must give.
  const jov::SettingsTable expected = table;

  if (jov::MarkChangedSettings(table)) {
    std::string rewritten;
    jov::IniRewriter rewriter(table, [&rewritten](std::string_view line) {
      rewritten += line;
      rewritten += '\n';
    });
    // The original input goes through the rewriter line by line, and Finish may only follow the
    // last line. Output from both ends up in `rewritten`.
    jov::ForEachDosTextLine(input, [&rewriter](std::string_view line) { rewriter.CopyLine(line); });
    rewriter.Finish();

    // A new table, so that a setting missing from the rewritten text cannot be hidden by a value
    // left from the first load.
    jov::SettingsTable reread;
    jov::LoadSettingsText(reread, rewritten, false, chars);
    CheckLimits(reread);
    for (int i = 0; i < jov::kSettingCount; ++i) {
      auto id = static_cast<SettingId>(i);
      if (reread.Value(id) != expected.Value(id) || reread.Text(id) != expected.Text(id)) std::abort();
    }
    // Macros are compared by number only, unlike the values and texts above.
    if (reread.Macros().size() != expected.Macros().size()) std::abort();
  }
  return 0;
}
