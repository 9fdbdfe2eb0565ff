/*
 * Connects the two file dialogs with their transfers. Each command sets its title, lets the user
 * choose, returns early on an error or a cancel, and otherwise runs the transfer under the
 * progress window.
 */
#include "transfer_ui/file_commands.h"

#include "transfer/progress.h"
#include "transfer_ui/file_dialogs.h"
#include "transfer_ui/progress_window.h"

namespace jov::transfer_ui {

ErrorCode SendFromFileCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kSendFromFileTitle);
  ui::FileDialogContext dialogContext = FileDialogsOf(t);
  const FileTransferChoice chosen = RunSendFromFileDialog(dialogContext, t.context.chars);
  // Tested before Accepted, so that an error reaches the caller and is not taken for a cancel,
  // which returns 0.
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (!chosen.Accepted()) return 0;
  // The dialog leaves the path empty when its field is blank; the name is then made from the
  // chosen file.
  const std::string name = chosen.variablePath.empty() ? SendFromFileName(chosen.file) : chosen.variablePath;
  return RunWithProgress(t, ProgressWithPath("Sending variable ", name), true, [&](int16_t& retries) {
    return SendFromFile(t.context, name, chosen.file, retries);
  });
}

ErrorCode GetToFileCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kGetToFileTitle);
  ui::FileDialogContext dialogContext = FileDialogsOf(t);
  const FileTransferChoice chosen = RunGetToFileDialog(dialogContext, t.context.chars, t.getToFileMode);
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (!chosen.Accepted()) return 0;
  // Must be read after the dialog, which stores the confirmed mode in t.getToFileMode.
  const auto mode = static_cast<GetToFileMode>(t.getToFileMode);
  return RunWithProgress(t, ProgressWithPath("Getting variable ", chosen.variablePath), true, [&](int16_t& retries) {
    return GetToFile(t.context, chosen.variablePath, chosen.file, mode, retries);
  });
}

}  // namespace jov::transfer_ui
