/*
 * Names the working files of a transfer and looks after the directories they live in. A
 * ScriptDirectory enters the list behind InUse when it is created and leaves it when destroyed, so
 * RemoveEveryOneInUse can reach directories whose destructors will not run. The list holds bare
 * pointers, which stay valid because the objects cannot be copied and take themselves out.
 */
#include "transfer/working_files.h"

#include <cstdio>
#include <vector>

#include "platform/private_directory.h"

namespace jov {

std::string MakeTransferFileName(std::string_view directory, std::string_view base, std::string_view extension) {
  // A drive colon ends the directory part too: "C:PROG.APP" gives PROG. Cutting it off first keeps
  // a point in a directory name from being taken for the extension's.
  size_t nameStart = base.find_last_of("\\:");
  std::string_view name = nameStart == std::string_view::npos ? base : base.substr(nameStart + 1);
  size_t point = name.rfind('.');
  if (point != std::string_view::npos) name = name.substr(0, point);
  std::string path(directory);
  // A root such as "C:\" already ends in a backslash and must not get a second one.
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
  // Counts from 1000 as 0, with 360 numbers to a letter: 1396 gives 396, hence B, 1, 0, or "B10".
  // The largest allowed, 10359, gives "Z9Z"; beyond that the letter would run past Z.
  const int beyond = number - 1000;
  return {static_cast<char>('A' + beyond / 360), static_cast<char>('0' + beyond / 36 % 10), kDigits36[beyond % 36]};
}

namespace {

std::vector<const ScriptDirectory*>& InUse() {
  static std::vector<const ScriptDirectory*> directories;
  return directories;
}

}  // namespace

ScriptDirectory::~ScriptDirectory() {
  // A null fs_ means that Create never succeeded, so there is no directory and no list entry.
  if (fs_ == nullptr) return;
  std::erase(InUse(), this);
  // Refused while a kept working file is in it: then it stays with the file.
  static_cast<void>(fs_->RemoveDirectory(path_));
}

void ScriptDirectory::RemoveEveryOneInUse() {
  for (const ScriptDirectory* directory : InUse()) {
    directory->RemoveAll();
    static_cast<void>(directory->fs_->RemoveDirectory(directory->path_));
  }
  InUse().clear();
}

ErrorCode ScriptDirectory::Create(platform::FileSystem& fs, Messages& messages, std::string_view temporaryDirectory) {
  if (platform::Failed(platform::MakePrivateDirectory(fs, temporaryDirectory, "JVX", path_))) {
    return messages.SetMessageText(msg::kCannotOpenFile,
                                   "Cannot make a directory for working files in " + std::string(temporaryDirectory));
  }
  // fs_ is still null on the first success only, so calling Create again does not enter the object
  // twice.
  if (fs_ == nullptr) InUse().push_back(this);
  fs_ = &fs;
  return kOk;
}

void ScriptDirectory::RemoveAll() const {
  if (fs_ == nullptr) return;
  platform::FindState search;
  // Hidden and system files are asked for as well, since one left behind would keep the directory
  // from being removed.
  if (platform::Failed(fs_->FindFirst(path_ + "\\*.*", platform::kAttrHidden | platform::kAttrSystem, search))) return;
  platform::FoundFile found;
  while (!platform::Failed(fs_->FindNext(search, found))) static_cast<void>(fs_->Delete(path_ + "\\" + found.name));
}

ErrorCode RemoveIfPresent(platform::FileSystem& fs, Messages& messages, std::string_view dosPath) {
  platform::DosStatus status = fs.Delete(dosPath);
  // Only a missing file is forgiven; other failures, such as a refused deletion, are reported.
  if (status == platform::DosStatus::Ok || status == platform::DosStatus::FileNotFound) return kOk;
  return messages.FormatMessageString(msg::kCannotRemoveFile, dosPath);
}

ErrorCode RemoveWorkingFile(platform::FileSystem& fs, Messages& messages, std::string_view dosPath) {
  if (platform::Failed(fs.Delete(dosPath))) return messages.FormatMessageString(msg::kCannotRemoveFile, dosPath);
  return kOk;
}

}  // namespace jov
