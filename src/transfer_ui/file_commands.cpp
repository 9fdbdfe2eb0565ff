#include "transfer_ui/file_commands.h"

#include <functional>

#include "transfer/progress.h"
#include "transfer_ui/file_dialogs.h"
#include "transfer_ui/progress_window.h"
#include "transfer_ui/retry_note.h"

namespace jov::transfer_ui {
namespace {

ui::FileDialogContext DialogContext(TransferScreen& t) {
  return ui::FileDialogContext{t.ui, *t.context.fs, *t.paths, t.help};
}

// The run under the progress window, then the note about retries.
ErrorCode RunUnderProgress(TransferScreen& t, std::string_view text, const std::function<ErrorCode(int16_t&)>& run) {
  int16_t retries = 0;
  ErrorCode rc = 0;
  {
    ProgressWindow progress(t, text, true);
    if (progress.Status() < 0) return static_cast<ErrorCode>(progress.Status());
    rc = run(retries);
  }
  if (rc != 0) return rc;
  return static_cast<ErrorCode>(NoteRetries(t.ui, *t.context.settings, retries));
}

}  // namespace

ErrorCode SendFromFileCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kSendFromFileTitle);
  ui::FileDialogContext dialogContext = DialogContext(t);
  const FileTransferChoice chosen = RunSendFromFileDialog(dialogContext, t.context.chars);
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (!chosen.Accepted()) return 0;
  const std::string name = chosen.variablePath.empty() ? SendFromFileName(chosen.file) : chosen.variablePath;
  return RunUnderProgress(t, ProgressWithPath("Sending variable ", name), [&](int16_t& retries) {
    return SendFromFile(t.context, name, chosen.file, retries);
  });
}

ErrorCode GetToFileCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kGetToFileTitle);
  ui::FileDialogContext dialogContext = DialogContext(t);
  const FileTransferChoice chosen = RunGetToFileDialog(dialogContext, t.context.chars, t.getToFileMode);
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (!chosen.Accepted()) return 0;
  const auto mode = static_cast<GetToFileMode>(t.getToFileMode);
  return RunUnderProgress(t, ProgressWithPath("Getting variable ", chosen.variablePath), [&](int16_t& retries) {
    return GetToFile(t.context, chosen.variablePath, chosen.file, mode, retries);
  });
}

}  // namespace jov::transfer_ui
