#include "transfer/backup.h"

#include <cstdio>
#include <optional>
#include <string>

#include "transfer/step_names.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"

namespace jov {
namespace {

constexpr int kAsideNames = 100;

// The prepare runs of both commands: purge a stale utility, send it,
// call it, and end the server mode so the user can press {START}.
[[nodiscard]] ErrorCode WritePrepareSteps(const TransferContext& context, KermitCommandFile& file, const Utility& prepare,
                                          std::string_view sendStep, std::string_view prepareStep) {
  std::string purge = "3 TRANSIO '" + std::string(prepare.variable) + "' PURGE";
  if (ErrorCode rc = WriteRemoteHost(file, step::kPrepareForUtility, purge, true)) return rc;
  if (ErrorCode rc = WriteLibraryCheck(context, file, prepare)) return rc;
  if (ErrorCode rc = WriteUtilitySend(context, file, sendStep, prepare)) return rc;
  if (ErrorCode rc = WriteRemoteHost(file, prepareStep, UtilityCommand(context, prepare), true)) return rc;
  if (ErrorCode rc = WriteFinish(file)) return rc;
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  return file.WriteLine(":Error");
}

// A name beside `path` that nothing has: JOVMEM00.TMP to JOVMEM99.TMP.
std::optional<std::string> FreeNameBeside(const platform::FileSystem& fs, std::string_view path) {
  const size_t slash = path.rfind('\\');
  const std::string directory(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
  for (int i = 0; i < kAsideNames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "JOVMEM%02d.TMP", i);
    std::string candidate = directory + name;
    std::string host;
    bool exists = true;
    if (platform::Failed(fs.HostPathOf(candidate, host, exists))) return std::nullopt;
    if (!exists) return candidate;
  }
  return std::nullopt;
}

// Moves an existing backup file out of the way of the one to be received
// (-306 for it when it cannot be moved, or is read-only: that one is not
// to be replaced); `aside` names where it went.
ErrorCode SetAside(platform::FileSystem& fs, Messages& messages, std::string_view backupFile, std::string& aside) {
  if (!fs.FileExists(backupFile)) return kOk;
  uint8_t attributes = 0;
  const bool readOnly = platform::Failed(fs.GetAttributes(backupFile, attributes)) ||
                        (attributes & platform::kAttrReadOnly) != 0;
  const std::optional<std::string> free = FreeNameBeside(fs, backupFile);
  if (readOnly || !free || platform::Failed(fs.Rename(backupFile, *free))) {
    return messages.FormatMessageString(msg::kCannotRemoveFile, backupFile);
  }
  aside = *free;
  return kOk;
}

}  // namespace

ErrorCode PrepareBackup(const TransferContext& context, bool includeFlags, int16_t& retries) {
  const Utility& prepare = includeFlags ? utility::kBackupWithFlags : utility::kBackup;
  return RunTransferScript(
      context, "BACKUP", "BPX",
      [&](KermitCommandFile& file) {
        return WritePrepareSteps(context, file, prepare, step::kSendBackupUtility, step::kPrepareBackup);
      },
      retries);
}

ErrorCode ReceiveBackup(const TransferContext& context, std::string_view backupFile, int16_t& retries) {
  platform::FileSystem& fs = *context.fs;
  Messages& messages = *context.messages;
  std::string aside;  // the older backup while the new one arrives
  ErrorCode rc = RunTransferScript(
      context, "BACKUP", "BUX",
      [&](KermitCommandFile& file) {
        if (ErrorCode moved = SetAside(fs, messages, backupFile, aside)) return file.CloseWith(moved);
        if (ErrorCode written = WriteReceive(file, step::kReceiveMemory, backupFile, true)) return written;
        if (context.commandOption) {
          if (ErrorCode written = WriteFinish(file)) return written;
        }
        if (ErrorCode written = WriteDoneMarker(file)) return written;
        return file.WriteLine(":Error");
      },
      retries);
  if (rc != kOk) {
    // Whatever arrived goes: the older backup takes its name again.
    if (!aside.empty()) {
      if (platform::Failed(fs.Rename(aside, backupFile, true))) {
        return messages.FormatMessageString(msg::kCannotRemoveFile, backupFile);
      }
    } else if (ErrorCode removed = RemoveIfPresent(fs, messages, backupFile)) {
      return removed;
    }
    return rc;
  }
  if (!aside.empty()) return RemoveWorkingFile(fs, messages, aside);
  return kOk;
}

ErrorCode PrepareRestore(const TransferContext& context, int16_t& retries) {
  return RunTransferScript(
      context, "RESTORE", "RPX",
      [&](KermitCommandFile& file) {
        return WritePrepareSteps(context, file, utility::kRestore, step::kSendRestoreUtility, step::kPrepareRestore);
      },
      retries);
}

ErrorCode SendBackup(const TransferContext& context, std::string_view backupFile, int16_t& retries) {
  return RunTransferScript(
      context, "RESTORE", "RSX",
      [&](KermitCommandFile& file) {
        if (ErrorCode rc = WriteSend(file, step::kSendMemory, backupFile, kRestoreVariable)) return rc;
        if (ErrorCode rc = WriteDoneMarker(file)) return rc;
        return file.WriteLine(":Error");
      },
      retries);
}

}  // namespace jov
