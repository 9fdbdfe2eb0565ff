#include "model/recovery_file.h"

#include <new>
#include <set>

#include "config/ascii.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "model/paths.h"
#include "platform/dos_file.h"

namespace jov {

namespace {

constexpr std::string_view kTitle = "// Vexon Jovix Recovery File";
constexpr std::string_view kSubject = "// Application ";
// .SAV, then .SA1 to .SA9, then .S10 to .S99.
constexpr int kRecoveryNames = 100;
// Longer opening lines belong to no recovery file.
constexpr size_t kMaxOpeningLine = kSubject.size() + kMaxFullPath;

// Whose a recovery file says it is: "UNTITLED.APP", or the application
// file's full path; nullopt for a path that names no file.
std::optional<std::string> OwnerOf(const platform::FileSystem& fs, std::string_view applicationPath) {
  if (applicationPath == kUntitledApplication) return std::string(kUntitledApplication);
  std::optional<std::string> full = fs.FullDosPath(applicationPath);
  if (!full || full->size() > kMaxFullPath) return std::nullopt;
  return full;
}

// The first recovery file name of an owner, ending in ".SAV".
std::string FirstName(std::string_view owner, std::string_view startupDir) {
  if (owner == kUntitledApplication) return JoinPath(startupDir, "UNTITLED.SAV");
  return ReplaceNameAndExtension(owner, owner, ".SAV");
}

// The index-th name after the first one: "...SAV" becomes "...SA1", "...S10".
std::string CandidateName(const std::string& first, int index) {
  if (index == 0) return first;
  std::string name = first.substr(0, first.size() - 2);
  if (index < 10) name += 'A';
  name += std::to_string(index);
  return name;
}

// The names that stand in the directory of the recovery files, found in
// one look at it rather than one lookup per candidate name.
class TakenNames {
 public:
  TakenNames(const platform::FileSystem& fs, const std::string& first) {
    const std::string pattern = first.substr(0, first.size() - 2) + "*";
    platform::FindState state;
    const uint8_t all = platform::kAttrHidden | platform::kAttrSystem | platform::kAttrDirectory;
    if (platform::Failed(fs.FindFirst(pattern, all, state))) return;
    for (platform::FoundFile found; !platform::Failed(fs.FindNext(state, found));) names_.insert(found.name);
  }
  // Whether the candidate's name stands there (names compared as DOS keeps them).
  bool Has(std::string_view candidate) const {
    const size_t slash = candidate.rfind('\\');
    std::string name(slash == std::string_view::npos ? candidate : candidate.substr(slash + 1));
    for (char& c : name) c = UpperAscii(c);
    return names_.count(name) != 0;
  }

 private:
  std::set<std::string> names_;
};

// One opening line, cut off at a length no recovery file has.
bool ReadOpeningLine(platform::TextFileReader& reader, std::string& line) {
  line.clear();
  for (int c = reader.ReadChar(); c != '\n'; c = reader.ReadChar()) {
    if (c < 0) return !line.empty();
    if (line.size() == kMaxOpeningLine) return false;
    line += static_cast<char>(c);
  }
  return true;
}

bool IsRecoveryFileOf(const platform::FileSystem& fs, std::string_view path, std::string_view owner) {
  platform::TextFileReader reader;
  if (platform::Failed(reader.Open(fs, path))) return false;
  std::string title;
  std::string subject;
  bool genuine = ReadOpeningLine(reader, title) && title == kTitle && ReadOpeningLine(reader, subject) &&
                 subject.starts_with(kSubject) &&
                 EqualsIgnoreCase(std::string_view(subject).substr(kSubject.size()), owner);
  (void)reader.Close();  // read only: the answer is already known
  return genuine;
}

// Where the recovery file of `owner` goes: its earlier recovery file, else
// the first name that nothing has; empty when every name is taken.
std::string ChooseTarget(const platform::FileSystem& fs, const std::string& owner, const std::string& first) {
  std::string free;
  const TakenNames taken(fs, first);
  for (int i = 0; i < kRecoveryNames; ++i) {
    std::string candidate = CandidateName(first, i);
    uint8_t attributes = 0;
    if (!taken.Has(candidate) || platform::Failed(fs.GetAttributes(candidate, attributes))) {
      if (free.empty()) free = std::move(candidate);
    } else if (!(attributes & platform::kAttrDirectory) && !EqualsIgnoreCase(candidate, owner) &&
               IsRecoveryFileOf(fs, candidate, owner)) {
      return candidate;
    }
  }
  return free;
}

}  // namespace

ErrorCode WriteRecoveryFile(const FileContext& context, const Application& application, std::string_view startupDir,
                            std::string& written) {
  written.clear();
  if (!application.modified) return kOk;
  std::string target;
  std::string subject;
  try {
    std::optional<std::string> owner = OwnerOf(context.fs, application.filePath);
    if (!owner) return context.messages.FormatMessageString(msg::kInvalidFilePath, application.filePath);
    std::string first = FirstName(*owner, startupDir);
    target = ChooseTarget(context.fs, *owner, first);
    if (target.empty()) {
      return context.messages.FormatMessageString(msg::kCannotWriteFile, first + "; every recovery file name is taken");
    }
    subject.assign(kSubject);
    subject += *owner;
  } catch (const std::bad_alloc&) {
    return msg::kInsufficientMemory;
  }
  ErrorCode status = SaveApplication(context, target, application, nullptr, FileOpening{kTitle, subject});
  if (status == kOk) written = std::move(target);
  return status;
}

std::optional<std::string> FindRecoveryFile(const FileContext& context, std::string_view applicationPath,
                                            std::string_view startupDir) {
  std::optional<std::string> owner = OwnerOf(context.fs, applicationPath);
  if (!owner) return std::nullopt;
  std::string first = FirstName(*owner, startupDir);
  const TakenNames taken(context.fs, first);
  for (int i = 0; i < kRecoveryNames; ++i) {
    std::string candidate = CandidateName(first, i);
    if (taken.Has(candidate) && context.fs.FileExists(candidate) && IsRecoveryFileOf(context.fs, candidate, *owner)) {
      return candidate;
    }
  }
  return std::nullopt;
}

ErrorCode ReadRecoveryFile(const FileContext& context, std::string_view recoveryPath, std::string_view applicationPath,
                           std::unique_ptr<Application>& application) {
  std::unique_ptr<Application> recovered;
  ErrorCode status = ReadApplicationFile(context, recoveryPath, recovered);
  if (status != kOk) return status;
  recovered->filePath.assign(applicationPath);
  recovered->modified = 1;
  application = std::move(recovered);
  return kOk;
}

ErrorCode RemoveRecoveryFile(const FileContext& context, std::string_view recoveryPath,
                             std::string_view applicationPath) {
  std::optional<std::string> owner = OwnerOf(context.fs, applicationPath);
  if (!owner || !IsRecoveryFileOf(context.fs, recoveryPath, *owner) ||
      platform::Failed(context.fs.Delete(recoveryPath))) {
    return context.messages.FormatMessageString(msg::kCannotRemoveFile, recoveryPath);
  }
  return kOk;
}

}  // namespace jov
