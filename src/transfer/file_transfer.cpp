/*
 * Moves one variable between a PC file and the calculator, either way by a script whose steps a
 * lambda writes into the command file for RunTransferScript. Both scripts save path and flags in
 * HOME, move to the variable's directory where needed, transfer under the bare variable name and
 * end with the shared restoring steps. Getting also puts an existing PC file aside while the steps
 * are written and lets the script's result settle what becomes of it.
 */
#include "transfer/file_transfer.h"

#include "model/variable_path.h"
#include "transfer/replaced_file.h"
#include "transfer/step_names.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"

namespace jov {
namespace {

constexpr std::string_view kFilePurge = "HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL";

// A run that reaches the end passes the done marker and then falls through the label; a jump to
// :Error skips the marker but still restores path and flags.
[[nodiscard]] ErrorCode WriteEnd(KermitCommandFile& file) {
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  if (ErrorCode rc = file.WriteLine(":Error")) return rc;
  return WriteRemoteHost(file, step::kRestoreStates, kFilePurge, false);
}

}  // namespace

ErrorCode SendFromFile(const TransferContext& context, std::string_view variablePath, std::string_view pcFile,
                       int16_t& retries) {
  // { D X } has a parent and takes the directory steps. A plain X has none: its saving command
  // keeps a second copy of the path on the stack and evaluates it at the end, which undoes the
  // move to HOME.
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
  // The file it replaces goes only once the new one is whole.
  ReplacedFile replaced(*context.fs, *context.messages, pcFile);
  const ErrorCode rc = RunTransferScript(
      context, "GETTO", "GTX",
      [&](KermitCommandFile& file) {
        // The two commands differ in flag -35 alone: set for Binary, clear for Ascii.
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
        // This runs while the command file is still being written, so the error leaves through
        // CloseWith instead of a plain return.
        if (ErrorCode moved = replaced.SetAside()) return file.CloseWith(moved);
        if (ErrorCode written = WriteGet(file, step::kGetVariable, VariableName(variablePath), pcFile, true))
          return written;
        return WriteEnd(file);
      },
      retries);
  return replaced.Finish(rc);
}

}  // namespace jov
