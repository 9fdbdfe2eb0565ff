#include "ui/file_lists.h"

namespace jov::ui {

using platform::DosStatus;

namespace {

constexpr char kListEnd = '\x01';

void AddItem(std::string& items, std::string_view text) {
  items.append(text);
  items.push_back('\0');
}

// The entries of the current directory matching `pattern` and `attributes`;
// an empty directory (NoMoreFiles) is not a failure.
[[nodiscard]] DosStatus Find(const platform::FileSystem& fs, std::string_view pattern, uint8_t attributes,
               platform::FindState& state) {
  const DosStatus status = fs.FindFirst(pattern, attributes, state);
  return status == DosStatus::NoMoreFiles ? DosStatus::Ok : status;
}

}  // namespace

DosStatus ListFiles(const platform::FileSystem& fs, std::string_view pattern, std::string& items) {
  items.clear();
  platform::FindState state;
  const DosStatus status = Find(fs, pattern, 0, state);
  if (status == DosStatus::Ok) {
    platform::FoundFile file;
    while (fs.FindNext(state, file) == DosStatus::Ok) AddItem(items, " " + file.name);
  }
  items.push_back(kListEnd);
  return status;
}

DosStatus ListDirsAndDrives(const platform::FileSystem& fs, uint32_t drives, std::string& items) {
  items.clear();
  platform::FindState state;
  const DosStatus status = Find(fs, "*.*", platform::kAttrDirectory, state);
  if (status == DosStatus::Ok) {
    platform::FoundFile found;
    while (fs.FindNext(state, found) == DosStatus::Ok) {
      if ((found.attributes & platform::kAttrDirectory) != 0 && found.name != ".") AddItem(items, " " + found.name);
    }
  }
  for (int drive = 1; drive <= 26; ++drive) {
    if ((drives >> drive) & 1u) AddItem(items, std::string("[-") + static_cast<char>('A' + drive - 1) + "-]");
  }
  items.push_back(kListEnd);
  return status;
}

std::string DriveTransform(std::string_view item) {
  if (item.size() >= 3 && item.substr(0, 2) == "[-") return std::string(1, item[2]) + ":";
  return std::string(item);
}

int CompareItems(std::string_view a, std::string_view b) { return a.compare(b); }

}  // namespace jov::ui
