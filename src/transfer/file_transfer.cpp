#include "transfer/file_transfer.h"

#include <cstdio>
#include <optional>

#include "model/variable_path.h"
#include "transfer/step_names.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"

namespace jov {
namespace {

constexpr std::string_view kFilePurge = "HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL";

[[nodiscard]] ErrorCode WriteEnd(KermitCommandFile& file) {
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  if (ErrorCode rc = file.WriteLine(":Error")) return rc;
  return WriteRemoteHost(file, step::kRestoreStates, kFilePurge, false);
}

// Where a file that Get To File replaces waits while the get runs:
// beside it, under its own name with an extension no file there has yet.
std::optional<std::string> AsideName(const platform::FileSystem& fs, std::string_view target) {
  const size_t slash = target.find_last_of("\\:");
  const std::string_view directory = target.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
  for (int n = 1; n <= 99; ++n) {
    char extension[8];
    std::snprintf(extension, sizeof extension, "$%02d", n);
    std::string aside = MakeTransferFileName(directory, target, extension);
    if (!fs.FileExists(aside) && !fs.DirectoryExists(aside)) return aside;
  }
  return std::nullopt;
}

}  // namespace

ErrorCode SendFromFile(const TransferContext& context, std::string_view variablePath, std::string_view pcFile,
                       int16_t& retries) {
  const bool inDirectory = ParentPath(variablePath).has_value();
  return RunTransferScript(
      context, "SENDFROM", "SFX",
      [&](KermitCommandFile& file) {
        // A path in a directory: the current directory becomes the base of
        // the path; a plain name goes where the calculator is.
        if (ErrorCode rc = WriteRemoteHost(
                file, step::kSaveStates,
                inDirectory ? "3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' STO -36 SF"
                            : "3 TRANSIO PATH DUP HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF EVAL",
                true))
          return rc;
        if (inDirectory) {
          if (ErrorCode rc = WriteLibraryCheck(context, file, utility::kToSendDir)) return rc;
          if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendVariableDirUtility, utility::kToSendDir))
            return rc;
          if (ErrorCode rc =
                  WriteUtilityCall(context, file, step::kChangeToVariableDir, variablePath, utility::kToSendDir))
            return rc;
        }
        if (ErrorCode rc = WriteSend(file, step::kSendVariable, pcFile, VariableName(variablePath))) return rc;
        return WriteEnd(file);
      },
      retries);
}

ErrorCode GetToFile(const TransferContext& context, std::string_view variablePath, std::string_view pcFile,
                    GetToFileMode mode, int16_t& retries) {
  platform::FileSystem& fs = *context.fs;
  Messages& messages = *context.messages;
  // The file it replaces goes only once the new one is complete: a get
  // that fails puts it back.
  std::string aside;
  if (fs.FileExists(pcFile)) {
    const std::optional<std::string> name = AsideName(fs, pcFile);
    if (!name || platform::Failed(fs.Rename(pcFile, *name))) {
      return messages.FormatMessageString(msg::kCannotRemoveFile, pcFile);
    }
    aside = *name;
  }
  ErrorCode rc = RunTransferScript(
      context, "GETTO", "GTX",
      [&](KermitCommandFile& file) {
        if (ErrorCode written = WriteRemoteHost(file, step::kSaveStates,
                                                mode == GetToFileMode::Binary
                                                    ? "3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' "
                                                      "STO -35 SF -36 SF"
                                                    : "3 TRANSIO PATH HOME DUP 'xFxD' STO 'xFiD' STO RCLF 'xFsF' "
                                                      "STO -35 CF -36 SF",
                                                true))
          return written;
        if (ErrorCode written = WriteLibraryCheck(context, file, utility::kToGetDir)) return written;
        if (ErrorCode written = WriteUtilitySend(context, file, step::kSendVariableDirUtility, utility::kToGetDir))
          return written;
        if (ErrorCode written =
                WriteUtilityCall(context, file, step::kFindVariable, variablePath, utility::kToGetDir))
          return written;
        if (ErrorCode written = WriteGet(file, step::kGetVariable, VariableName(variablePath), pcFile, true))
          return written;
        return WriteEnd(file);
      },
      retries);
  if (rc == kOk) return aside.empty() ? kOk : RemoveIfPresent(fs, messages, aside);
  if (ErrorCode removed = RemoveIfPresent(fs, messages, pcFile)) return removed;
  if (!aside.empty() && platform::Failed(fs.Rename(aside, pcFile))) {
    return messages.SetMessageText(msg::kCannotRemoveFile,
                                   "Cannot rename " + aside + " back to " + std::string(pcFile));
  }
  return rc;
}

}  // namespace jov
