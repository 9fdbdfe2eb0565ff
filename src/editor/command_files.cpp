/*
 * Fills the command word list from the conversion files and applies it to lines. Load walks the
 * directory and hands each file to LoadFile, whose result decides whether the walk goes on.
 * CommitLine later calls Convert, which checks the setting again, so switching it off takes effect
 * although the words stay loaded.
 */
#include "editor/command_files.h"

#include "model/paths.h"
#include "platform/dos_file.h"
#include "status/messages.h"

namespace jov::editor {

void CommandConversions::Load(const platform::FileSystem& fs, Messages& messages, std::string_view utilitiesDirectory,
                              const SettingsTable& settings, const CharOptions& options) {
  if (!settings.IsOn(SettingId::ConvertCommands) || loaded_) return;
  // Set before the search, so a missing directory or a bad file is not tried again at the next
  // call.
  loaded_ = true;
  const std::string pattern = JoinPath(utilitiesDirectory, messages.MessageText(msg::kCommandFilePattern));
  platform::FindState found;
  if (fs.FindFirst(pattern, 0, found) != platform::DosStatus::Ok) return;
  platform::FoundFile file;
  while (fs.FindNext(found, file) == platform::DosStatus::Ok) {
    if (!LoadFile(fs, messages, JoinPath(utilitiesDirectory, file.name), options)) return;
  }
}

bool CommandConversions::LoadFile(const platform::FileSystem& fs, Messages& messages, const std::string& path,
                                  const CharOptions& options) {
  platform::TextFileReader reader;
  if (reader.Open(fs, path) != platform::DosStatus::Ok) {
    messages.Report(messages.FormatMessageString(msg::kCannotReadFile, path));
    // True lets Load go on with the next file; the invalid lines below return false and end the
    // walk.
    return true;
  }
  std::string line;
  // Lines count from 1, because the number goes into the error messages.
  for (long number = 1; reader.ReadLine(line); ++number) {
    switch (words_.AddLine(line, options)) {
      case CommandWords::LineResult::Added:
      case CommandWords::LineResult::Ignored:
        break;
      case CommandWords::LineResult::InvalidChar:
        messages.Report(messages.FormatMessageStringInt(msg::kInvalidCharInFile, path, number));
        return false;
      case CommandWords::LineResult::TooShort:
        messages.Report(messages.FormatMessageStringInt(msg::kCommandTooShort, path, number));
        return false;
    }
  }
  // ReadLine ends the loop both at the end of the file and on a read error; the status tells them
  // apart.
  if (reader.Status() != platform::DosStatus::Ok) messages.Report(messages.FormatMessageString(msg::kCannotReadFile, path));
  (void)reader.Close();  // read only: a failed read is reported above
  return true;
}

void CommandConversions::Convert(std::string& line, const SettingsTable& settings) const {
  if (settings.IsOn(SettingId::ConvertCommands)) words_.ConvertCommandWords(line);
}

}  // namespace jov::editor
