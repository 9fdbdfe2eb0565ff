/*
 * Writes the scripts of the backup and restore runs, each as a callback that fills the command
 * file RunTransferScript hands it. The two prepare runs share one list of steps and differ in the
 * utility and the step names. The second runs receive or send the memory file and rely on the
 * prepare run, and the user's key press on the calculator, having come first.
 */
#include "transfer/backup.h"

#include <cstdio>
#include <optional>
#include <string>

#include "transfer/replaced_file.h"
#include "transfer/step_names.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"

namespace jov {
namespace {

// The prepare runs of both commands: purge a stale utility, send it,
// call it, and end the server mode so the user can press {START}.
[[nodiscard]] ErrorCode WritePrepareSteps(const TransferContext& context, KermitCommandFile& file, const Utility& prepare,
                                          std::string_view sendStep, std::string_view prepareStep) {
  std::string purge = "3 TRANSIO '" + std::string(prepare.variable) + "' PURGE";
  if (ErrorCode rc = WriteRemoteHost(file, step::kPrepareForUtility, purge, true)) return rc;
  if (ErrorCode rc = WriteLibraryCheck(context, file, prepare)) return rc;
  if (ErrorCode rc = WriteUtilitySend(context, file, sendStep, prepare)) return rc;
  if (ErrorCode rc = WriteRemoteHost(file, prepareStep, UtilityCommand(context, prepare), true)) return rc;
  // The finish has to follow the utility's call: that call is a remote host command and needs the
  // server still running.
  if (ErrorCode rc = WriteFinish(file)) return rc;
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  // The label stands after the done marker, so a jump to it ends the script with no marker in the
  // log.
  return file.WriteLine(":Error");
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
  // Declared outside the callback because its work spans the run: SetAside is called while the
  // script is written, Finish once the result is known.
  ReplacedFile replaced(fs, messages, backupFile);  // an older backup waits while the new one arrives
  const ErrorCode rc = RunTransferScript(
      context, "BACKUP", "BUX",
      [&](KermitCommandFile& file) {
        // The old backup is moved before the receive line is written. CloseWith is needed here
        // because this failure does not come from a line writer, which would have closed the
        // command file itself.
        if (ErrorCode moved = replaced.SetAside()) return file.CloseWith(moved);
        if (ErrorCode written = WriteReceive(file, step::kReceiveMemory, backupFile, true)) return written;
        // Only a run from the command option ends the server mode here; other runs write no
        // finish.
        if (context.commandOption) {
          if (ErrorCode written = WriteFinish(file)) return written;
        }
        if (ErrorCode written = WriteDoneMarker(file)) return written;
        return file.WriteLine(":Error");
      },
      retries);
  return replaced.Finish(rc);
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
        // WriteSend adds a failure jump by itself, hence the label below. Unlike ReceiveBackup,
        // this script writes no finish, whatever `commandOption` says.
        if (ErrorCode rc = WriteSend(file, step::kSendMemory, backupFile, kRestoreVariable)) return rc;
        if (ErrorCode rc = WriteDoneMarker(file)) return rc;
        return file.WriteLine(":Error");
      },
      retries);
}

}  // namespace jov
