#include "transfer/working_files.h"

#include <cstdio>


namespace jov {

std::string MakeTransferFileName(std::string_view temporaryDirectory, std::string_view base,
                                 std::string_view extension) {
  size_t nameStart = base.find_last_of("\\:");
  std::string_view name = nameStart == std::string_view::npos ? base : base.substr(nameStart + 1);
  size_t point = name.rfind('.');
  if (point != std::string_view::npos) name = name.substr(0, point);
  std::string path(temporaryDirectory);
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  path += '.';
  path += extension;
  return path;
}

std::string VariableFileExtension(int number) {
  if (number <= 999) {
    char text[16];
    std::snprintf(text, sizeof text, "%03i", number);
    return text;
  }
  constexpr std::string_view kDigits36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int beyond = number - 1000;
  return {static_cast<char>('A' + beyond / 360), static_cast<char>('0' + beyond / 36 % 10), kDigits36[beyond % 36]};
}

ErrorCode RemoveIfPresent(platform::FileSystem& fs, Messages& messages, std::string_view dosPath) {
  platform::DosStatus status = fs.Delete(dosPath);
  if (status == platform::DosStatus::Ok || status == platform::DosStatus::FileNotFound) return kOk;
  return messages.FormatMessageString(msg::kCannotRemoveFile, dosPath);
}

ErrorCode RemoveWorkingFile(platform::FileSystem& fs, Messages& messages, std::string_view dosPath) {
  if (platform::Failed(fs.Delete(dosPath))) return messages.FormatMessageString(msg::kCannotRemoveFile, dosPath);
  return kOk;
}

}  // namespace jov
