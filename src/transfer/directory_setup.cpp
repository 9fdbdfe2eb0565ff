// The directory set-up before a send (DSX script): VarManage applied on the
// calculator before anything is sent.

#include <optional>

#include "transfer/send.h"
#include "transfer/step_names.h"
#include "transfer/transfer_script.h"

namespace jov {
namespace {

// The saved path is pushed before the list of names, so PURGE can delete the variable xFxD and the
// closing EVAL still returns to that directory. The flags come back from xFsF before it is purged.
constexpr std::string_view kProtectPurge = "HOME xFsF STOF xFxD { xFxD xFsF xFpV } PURGE EVAL";
constexpr std::string_view kClearPurge = "HOME xFsF STOF xFxD { xFxD xFsF xFiD xFcD } PURGE EVAL";

// Path and flags go into HOME first because the later steps and the closing command read them
// back. The done marker stands before the :Error label, so a jump to the label restores the states
// without passing the marker.
[[nodiscard]] ErrorCode WriteSetUpSteps(const TransferContext& context, KermitCommandFile& file, const Application& application,
                                        const std::vector<Variable*>& set, bool protect) {
  const Utility& setUp = protect ? utility::kProtectVars : utility::kClearDirs;
  if (ErrorCode rc = WriteRemoteHost(file, step::kSaveStates,
                                     "3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF", true))
    return rc;
  if (ErrorCode rc = WriteLibraryCheck(context, file, setUp)) return rc;
  if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendSetUpUtility, setUp)) return rc;
  if (application.installDir) {
    const Utility& toInstall = protect ? utility::kToProtectInstallDir : utility::kToSendInstallDir;
    if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendInstallDirUtility, toInstall)) return rc;
    if (ErrorCode rc = WriteUtilityCall(context, file, step::kChangeToInstallDir, *application.installDir, toInstall))
      return rc;
  } else if (ErrorCode rc = WriteRemoteHost(file, step::kChangeToInstallDir, "HOME xFxD EVAL", true)) {
    return rc;
  }
  if (protect) {
    for (const Variable* variable : set) {
      if (ErrorCode rc = WriteUtilityCall(context, file, step::kProtectVariable, variable->path, setUp)) return rc;
    }
  } else {
    // Comparing with the previous directory drops repeats that stand together: the paths { D X },
    // { D Y } and { E Z } give two calls, for { D } and { E }. A plain name has no parent and is
    // skipped.
    std::string previous;
    for (const Variable* variable : set) {
      std::optional<std::string> directory = ParentPath(variable->path);
      if (!directory || *directory == previous) continue;
      if (ErrorCode rc = WriteUtilityCall(context, file, step::kClearSubdirectory, *directory, setUp)) return rc;
      previous = *directory;
    }
  }
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  if (ErrorCode rc = file.WriteLine(":Error")) return rc;
  return WriteRemoteHost(file, step::kRestoreStates, protect ? kProtectPurge : kClearPurge, false);
}

}  // namespace

// Protecting applies to any kind of send, clearing to SendSetKind::All alone. In the other cases
// no script runs, and the result is kOk with retries already zeroed.
ErrorCode SetUpDirectories(const TransferContext& context, const Application& application,
                           const std::vector<Variable*>& set, SendSetKind kind, int16_t& retries) {
  retries = 0;
  const int16_t manage = context.settings->Value(SettingId::VarManage);
  const bool protect = manage == kProtectVars;
  if (!protect && !(manage == kClearDirs && kind == SendSetKind::All)) return kOk;
  return RunTransferScript(
      context, application.filePath, "DSX",
      [&](KermitCommandFile& file) { return WriteSetUpSteps(context, file, application, set, protect); }, retries);
}

}  // namespace jov
