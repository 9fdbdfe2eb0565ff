#include "ui/file_lists.h"

#include <new>

#include "platform/allocation_faults.h"

namespace jov::ui {

using platform::DosStatus;

namespace {

constexpr char kListEnd = '\x01';

// False when memory is short: the items are then no more.
bool AddItem(std::string& items, std::string_view text) {
  try {
    // The list grows in a block of its own, the end mark included.
    if (items.size() + text.size() + 2 > items.capacity() && platform::AllocationFails()) throw std::bad_alloc();
    items.append(text);
    items.push_back('\0');
  } catch (const std::bad_alloc&) {
    items.clear();
    return false;
  }
  return true;
}

// The entries of the current directory matching `pattern` and `attributes`;
// an empty directory (NoMoreFiles) is not a failure.
[[nodiscard]] DosStatus Find(const platform::FileSystem& fs, std::string_view pattern, uint8_t attributes,
               platform::FindState& state) {
  const DosStatus status = fs.FindFirst(pattern, attributes, state);
  return status == DosStatus::NoMoreFiles ? DosStatus::Ok : status;
}

// An empty list (its end mark needs no block of its own), for a list
// that did not fit in memory.
DosStatus Emptied(std::string& items) {
  items.assign(1, kListEnd);
  return DosStatus::InsufficientMemory;
}

}  // namespace

DosStatus ListFiles(const platform::FileSystem& fs, std::string_view pattern, std::string& items) {
  items.clear();
  platform::FindState state;
  const DosStatus status = Find(fs, pattern, 0, state);
  if (status == DosStatus::Ok) {
    platform::FoundFile file;
    while (fs.FindNext(state, file) == DosStatus::Ok) {
      if (!AddItem(items, " " + file.name)) return Emptied(items);
    }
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
      const bool listed = (found.attributes & platform::kAttrDirectory) == 0 || found.name == "." ||
                          AddItem(items, " " + found.name);
      if (!listed) return Emptied(items);
    }
  }
  for (int drive = 1; drive <= 26; ++drive) {
    const bool listed =
        ((drives >> drive) & 1u) == 0 || AddItem(items, std::string("[-") + static_cast<char>('A' + drive - 1) + "-]");
    if (!listed) return Emptied(items);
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
