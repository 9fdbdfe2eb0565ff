#include "editor/command_files.h"

#include "model/paths.h"
#include "platform/dos_file.h"
#include "status/messages.h"

namespace jov::editor {

namespace {
constexpr ErrorCode kCommandFilePattern = -924;  // "*.CMD"
constexpr ErrorCode kInvalidCharInFile = -602;
constexpr ErrorCode kCommandTooShort = -603;
}  // namespace

void CommandConversions::Load(const platform::FileSystem& fs, std::string_view utilitiesDirectory,
                              const SettingsTable& settings, const CharOptions& options) {
  if (!settings.IsOn(SettingId::ConvertCommands) || loaded_) return;
  loaded_ = true;
  const std::string pattern = JoinPath(utilitiesDirectory, MessageText(kCommandFilePattern));
  platform::FindState found;
  if (fs.FindFirst(pattern, 0, found) != platform::DosStatus::Ok) return;
  platform::FoundFile file;
  while (fs.FindNext(found, file) == platform::DosStatus::Ok) {
    if (!LoadFile(fs, JoinPath(utilitiesDirectory, file.name), options)) return;
  }
}

bool CommandConversions::LoadFile(const platform::FileSystem& fs, const std::string& path,
                                  const CharOptions& options) {
  platform::TextFileReader reader;
  if (reader.Open(fs, path) != platform::DosStatus::Ok) {
    Report(FormatMessageString(msg::kCannotReadFile, path));
    return true;
  }
  std::string line;
  for (long number = 1; reader.ReadLine(line); ++number) {
    switch (words_.AddLine(line, options)) {
      case CommandWords::LineResult::Added:
      case CommandWords::LineResult::Ignored:
        break;
      case CommandWords::LineResult::InvalidChar:
        Report(FormatMessageStringInt(kInvalidCharInFile, path, number));
        return false;
      case CommandWords::LineResult::TooShort:
        Report(FormatMessageStringInt(kCommandTooShort, path, number));
        return false;
    }
  }
  if (reader.Status() != platform::DosStatus::Ok) Report(FormatMessageString(msg::kCannotReadFile, path));
  reader.Close();
  return true;
}

void CommandConversions::Convert(std::string& line, const SettingsTable& settings) const {
  if (settings.IsOn(SettingId::ConvertCommands)) words_.ConvertCommandWords(line);
}

}  // namespace jov::editor
