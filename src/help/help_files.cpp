/*
 * Finds the help files in the program directory and reads topics from them, loading the whole file
 * again for each request. FindHelpFiles must run first, since FindTopic searches its list in order
 * and a HelpLocation holds an index into it. Topic reads report their file and lookup errors
 * through Messages, while short help only returns a status.
 */
#include "help/help_files.h"

#include <new>

#include "help/help_format.h"
#include "platform/dos_file.h"

namespace jov::help {
namespace {

constexpr std::string_view kPattern = "*.HLP";
constexpr std::string_view kFirstTopicFile = "JOV1.HLP";
constexpr std::string_view kShortHelpFile = "JOV2.HLP";
// Offsets in a help file are 32-bit; a help file is read whole, and one
// larger than this is not a help file Jovix could have been shipped with.
constexpr size_t kMaxHelpFileSize = size_t{64} << 20;
constexpr int kNoSuchTopicFile = 8101;  // internal error number

}  // namespace

HelpFiles::HelpFiles(platform::FileSystem fs, Messages& messages, std::string programDirectory)
    : fs_(std::move(fs)), messages_(&messages), directory_(std::move(programDirectory)) {}

std::string HelpFiles::PathOf(std::string_view fileName) const {
  std::string path = directory_;
  // An empty directory stays empty, so the name is then relative to the current directory.
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += fileName;
  return path;
}

ErrorCode HelpFiles::FindHelpFiles() {
  try {
    // Rebuilding the list can change the order, so a HelpLocation from an earlier list may then
    // point to another file.
    files_.clear();
    platform::FindState state;
    // Finding no help files is not an error: the list stays empty and FindTopic later reports that
    // it found no help.
    if (fs_.FindFirst(PathOf(kPattern), 0, state) != platform::DosStatus::Ok) return kOk;
    platform::FoundFile found;
    while (fs_.FindNext(state, found) == platform::DosStatus::Ok) {
      // Short help is read by context number in ReadShortHelp and has no place in the search by
      // name.
      if (found.name == kShortHelpFile) continue;
      if (found.name == kFirstTopicFile) {
        // Placed in front whatever order the directory gives, so its topics win over equal names
        // in other files.
        files_.insert(files_.begin(), found.name);
      } else {
        files_.push_back(found.name);
      }
    }
    return kOk;
  } catch (const std::bad_alloc&) {
    files_.clear();
    return kAllocationFailed;
  }
}

// Reports nothing itself, because its two callers treat the same failures differently.
HelpFiles::Load HelpFiles::LoadFile(const std::string& path, std::string& bytes) const {
  platform::DosFile file;
  if (file.Open(fs_, path, platform::DosFile::Mode::Read) != platform::DosStatus::Ok) return Load::CannotOpen;
  try {
    bytes.clear();
    char buffer[8192];
    for (;;) {
      size_t got = 0;
      if (file.Read(buffer, sizeof buffer, got) != platform::DosStatus::Ok) return Load::CannotRead;
      if (got == 0) break;
      // Checked before appending, so `bytes` never grows beyond the limit; a file of exactly that
      // size is accepted.
      if (bytes.size() + got > kMaxHelpFileSize) return Load::CannotRead;
      bytes.append(buffer, got);
    }
  } catch (const std::bad_alloc&) {
    return Load::NoMemory;
  }
  return file.Close() == platform::DosStatus::Ok ? Load::Ok : Load::CannotRead;
}

ErrorCode HelpFiles::LoadTopicFile(const std::string& path, std::string& bytes) const {
  switch (LoadFile(path, bytes)) {
    case Load::Ok: return kOk;
    case Load::CannotOpen: return messages_->FormatMessageString(msg::kCannotOpenFile, path);
    case Load::CannotRead: return messages_->FormatMessageString(msg::kCannotReadFile, path);
    case Load::NoMemory: break;
  }
  // Running out of memory returns the code without formatting a message.
  return kAllocationFailed;
}

ErrorCode HelpFiles::DecodeTopic(const std::string& path, std::string_view bytes, uint32_t offset, size_t width,
                                 HelpTopic& topic) const {
  try {
    if (ReadTopic(bytes, offset, width, topic) == ReadResult::Ok) return kOk;
  } catch (const std::bad_alloc&) {
    return kAllocationFailed;
  }
  // A topic that cannot be decoded is reported like a file that cannot be read.
  return messages_->FormatMessageString(msg::kCannotReadFile, path);
}

ErrorCode HelpFiles::FindTopic(std::string_view name, size_t width, HelpLocation& where,
                               HelpTopic& topic) const {
  std::string_view wanted = name.substr(0, kMaxLookupName);
  std::string bytes;
  for (size_t i = 0; i < files_.size(); ++i) {
    std::string path = PathOf(files_[i]);
    // An unreadable file ends the search, even if a later one holds the topic; only NotFound moves
    // on to the next.
    if (ErrorCode e = LoadTopicFile(path, bytes); e != kOk) return e;
    uint32_t offset = 0;
    ReadResult found = FindTopicOffset(bytes, wanted, offset);
    if (found == ReadResult::NotFound) continue;
    if (found == ReadResult::Damaged) return messages_->FormatMessageString(msg::kCannotReadFile, path);
    // `where` is set only after the topic has been decoded, so a failed lookup leaves the caller's
    // location as it was.
    if (ErrorCode e = DecodeTopic(path, bytes, offset, width, topic); e != kOk) return e;
    where = {static_cast<int>(i), offset};
    return kOk;
  }
  return messages_->FormatMessageString(msg::kCannotFindHelp, wanted);
}

ErrorCode HelpFiles::ReadTopicAt(HelpLocation where, size_t width, HelpTopic& topic) const {
  // With three files, indexes 0 to 2 pass; the sign is tested first because the cast would turn a
  // negative index into a huge one.
  if (where.file < 0 || static_cast<size_t>(where.file) >= files_.size()) {
    return messages_->FormatMessageInt(msg::kFatalError, kNoSuchTopicFile);
  }
  std::string path = PathOf(files_[static_cast<size_t>(where.file)]);
  std::string bytes;
  if (ErrorCode e = LoadTopicFile(path, bytes); e != kOk) return e;
  return DecodeTopic(path, bytes, where.offset, width, topic);
}

HelpFiles::ShortHelp HelpFiles::ReadShortHelp(int context, ShortHelpText& text) const {
  // An unknown context is turned away before the disk is touched.
  if (context < kFirstContext || context > kLastContext) return ShortHelp::Missing;
  std::string bytes;
  switch (LoadFile(PathOf(kShortHelpFile), bytes)) {
    case Load::Ok: break;
    case Load::NoMemory: return ShortHelp::NoMemory;
    // A missing, unreadable or damaged file all end as Missing, so the caller can tell only a
    // memory shortage apart.
    case Load::CannotOpen:
    case Load::CannotRead: return ShortHelp::Missing;
  }
  try {
    return ReadShortHelpText(bytes, context, text) == ReadResult::Ok ? ShortHelp::Ok : ShortHelp::Missing;
  } catch (const std::bad_alloc&) {
    return ShortHelp::NoMemory;
  }
}

}  // namespace jov::help
