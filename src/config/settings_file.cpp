#include "config/settings_file.h"

#include "config/dos_text.h"
#include "config/settings_reader.h"
#include "config/settings_writer.h"
#include "platform/dos_file.h"

namespace jov {
namespace {

std::string JoinSettingsPath(std::string_view directory, const char* name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + name;
}

const char* IniName() { return MessageTableText(msg::kSettingsFileName); }
const char* NewIniName() { return MessageTableText(msg::kNewSettingsFileName); }

[[nodiscard]] ErrorCode ReportWithName(Messages& messages, ErrorCode code, const char* name) {
  messages.Report(messages.FormatMessageString(code, name));
  return code;
}

// Drops a JOVNEW.INI that will not replace JOV.INI. The failure that got
// here is the one reported; a JOVNEW.INI that stays is rewritten next time.
[[nodiscard]] ErrorCode Abandon(platform::FileSystem& fs, Messages& messages, const std::string& newPath, ErrorCode code,
                                const char* name) {
  (void)fs.Delete(newPath);
  return ReportWithName(messages, code, name);
}

}  // namespace

std::string SettingsFilePath(std::string_view settingsDirectory) {
  return JoinSettingsPath(settingsDirectory, IniName());
}

std::string NewSettingsFilePath(std::string_view settingsDirectory) {
  return JoinSettingsPath(settingsDirectory, NewIniName());
}

uint32_t LoadSettings(SettingsTable& table, const platform::FileSystem& fs, std::string_view settingsDirectory,
                      bool monochrome, const CharOptions& chars) {
  IniReader reader(table, monochrome, chars);
  platform::TextFileReader file;
  if (!platform::Failed(file.Open(fs, SettingsFilePath(settingsDirectory)))) {
    std::string line;
    while (file.ReadLine(line)) reader.ReadLine(line);
    if (platform::Failed(file.Status())) table.RecordSettingsError(msg::kCannotReadFile);
    (void)file.Close();  // read whole or not: closing a read file changes nothing
  }
  return reader.Finish();
}

uint32_t LoadSettingsText(SettingsTable& table, std::string_view text, bool monochrome,
                          const CharOptions& chars) {
  IniReader reader(table, monochrome, chars);
  ForEachDosTextLine(text, [&reader](std::string_view line) { reader.ReadLine(line); });
  return reader.Finish();
}

ErrorCode SaveSettings(SettingsTable& table, platform::FileSystem& fs, Messages& messages,
                       std::string_view settingsDirectory) {
  if (!MarkChangedSettings(table)) return kOk;
  const std::string oldPath = SettingsFilePath(settingsDirectory);
  const std::string newPath = NewSettingsFilePath(settingsDirectory);

  platform::TextFileWriter out;
  if (platform::Failed(out.Open(fs, newPath))) return ReportWithName(messages, msg::kCannotOpenFile, NewIniName());
  // The writer keeps its first failure for Close, which is checked.
  IniRewriter rewriter(table, [&out](std::string_view line) { (void)out.WriteLine(line); });

  // A JOV.INI that exists but cannot be read is not replaced: the new file
  // would lack the user's lines.
  if (fs.FileExists(oldPath)) {
    platform::TextFileReader in;
    if (platform::Failed(in.Open(fs, oldPath))) {
      (void)out.Close();  // abandoned below
      return Abandon(fs, messages, newPath, msg::kCannotOpenFile, IniName());
    }
    std::string line;
    while (in.ReadLine(line)) rewriter.CopyLine(line);
    bool readFailed = platform::Failed(in.Status());
    (void)in.Close();
    if (readFailed) {
      (void)out.Close();  // abandoned below
      return Abandon(fs, messages, newPath, msg::kCannotReadFile, IniName());
    }
  }
  rewriter.Finish();

  if (platform::Failed(out.Close())) return Abandon(fs, messages, newPath, msg::kCannotWriteFile, NewIniName());
  // One atomic rename: JOV.INI is either the old file or the whole new one.
  if (platform::Failed(fs.Rename(newPath, oldPath, true))) {
    (void)fs.Delete(newPath);  // as in Abandon
    messages.Report(msg::kCannotWriteSettings);
    return msg::kCannotWriteSettings;
  }
  return kOk;
}

}  // namespace jov
