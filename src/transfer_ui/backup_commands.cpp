/*
 * Runs Back Up and Restore as two transfers with a pause between them. The file is chosen first,
 * so cancelling the dialog leaves the calculator untouched; then one run prepares it, a box waits
 * for the user to act on the calculator, and a second run moves the memory. Negative codes go back
 * to the caller, while a cancelled dialog or box ends the command with 0. The flags option lives
 * in the TransferScreen and so carries over to the next Back Up.
 */
#include "transfer_ui/backup_commands.h"

#include <string>
#include <string_view>

#include "transfer/backup.h"
#include "transfer_ui/backup_dialogs.h"
#include "transfer_ui/progress_window.h"
#include "ui/help_contexts.h"

namespace jov::transfer_ui {
namespace {

constexpr const char* kStartBackUpText = "To back up Vexon user memory:\n  1. Press {START} on the Vexon\n  2. Choose OK";
// The warning belongs in this box because it is the last point at which the user can stop before
// the memory is sent.
constexpr const char* kStartRestoreText =
    "To restore Vexon user memory:\n  1. Press {START} on the Vexon\n  2. Choose OK\n\n"
    "Note: current Vexon user memory will be lost";
constexpr const char* kRestoreFlagsText =
    "If Vexon flags were backed up:\n\nTo restore Vexon flags, press [VAR], {FLAG}\non the Vexon";

// A box with OK and the buttons given: the button chosen, or a negative
// code when the box cannot be shown.
int Box(TransferScreen& t, std::string_view text, int second, int third, int helpContext) {
  // The title comes from the command in progress, so a command must set that before it shows a
  // box.
  ui::MessageBoxes& boxes = t.ui.boxes;
  int answer = boxes.OpenMessageBox(CommandTitle(t.ui.messages.CommandInProgress()), text, ui::button::kOk, second,
                                    third, 0, helpContext, 0, 0);
  // Anything but 0 from opening is already the answer, and the box is not run. It is closed in
  // both cases.
  if (answer == 0) answer = boxes.RunMessageBox(ui::button::kOk, false);
  boxes.CloseMessageBox(false);
  return answer;
}

// The calculator waits for {START}: only OK goes on. Cancel (or Esc)
// leaves it prepared and out of server mode; nothing is undone.
ErrorCode AwaitStart(TransferScreen& t, std::string_view text, int helpContext, bool& confirmed) {
  const int answer = Box(t, text, ui::button::kCancel, ui::button::kHelp, helpContext);
  // A negative answer leaves `confirmed` false as well, so callers must look at the code to tell
  // an error from a cancel.
  confirmed = answer == ui::button::kOk;
  return answer < 0 ? static_cast<ErrorCode>(answer) : 0;
}

// A last word with only OK.
ErrorCode Tell(TransferScreen& t, std::string_view text) {
  const int answer = Box(t, text, 0, 0, 0);
  return answer < 0 ? static_cast<ErrorCode>(answer) : 0;
}

// Does not cover negative results; both commands return those before they ask this.
bool Cancelled(const ui::FileDialogResult& chosen) { return chosen.result == ui::result::kCancel; }

}  // namespace

ErrorCode BackUpCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kBackUpTitle);
  ui::FileDialogContext files = FileDialogsOf(t);
  const ui::FileDialogResult chosen = RunBackUpDialog(files, t.includeFlags);
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (Cancelled(chosen)) return 0;
  // Read after the dialog, which stores the confirmed option in t.includeFlags. The same value
  // then steers the preparation and the progress text.
  const bool withFlags = t.includeFlags != 0;
  const TransferContext& context = t.context;
  if (ErrorCode rc = RunWithProgress(t, "Preparing to back up Vexon user memory", true,
                                     [&](int16_t& retries) { return PrepareBackup(context, withFlags, retries); })) {
    return rc;
  }
  bool started = false;
  // One return serves both cases: rc is the error code if the box failed, and 0 if the user
  // cancelled.
  if (ErrorCode rc = AwaitStart(t, kStartBackUpText, ui::help_context::kStartBackUp, started); rc != 0 || !started) {
    return rc;
  }
  const char* text = withFlags ? "Backing up Vexon user memory, including flags" : "Backing up Vexon user memory";
  // The second run has its own script and its own retry count, and its result becomes the
  // command's.
  return RunWithProgress(t, text, false,
                         [&](int16_t& retries) { return ReceiveBackup(context, chosen.fullPath, retries); });
}

ErrorCode RestoreCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kRestoreTitle);
  ui::FileDialogContext files = FileDialogsOf(t);
  // Takes no flags option: the flags are brought back by hand, as the closing box explains.
  const ui::FileDialogResult chosen = RunRestoreDialog(files);
  if (chosen.result < 0) return static_cast<ErrorCode>(chosen.result);
  if (Cancelled(chosen)) return 0;
  const TransferContext& context = t.context;
  if (ErrorCode rc = RunWithProgress(t, "Preparing to restore Vexon user memory", true,
                                     [&](int16_t& retries) { return PrepareRestore(context, retries); })) {
    return rc;
  }
  bool started = false;
  if (ErrorCode rc = AwaitStart(t, kStartRestoreText, ui::help_context::kStartRestore, started); rc != 0 || !started) {
    return rc;
  }
  // A failed send returns here, so the advice about flags appears only after the memory went over.
  if (ErrorCode rc = RunWithProgress(t, "Restoring Vexon user memory", false,
                                     [&](int16_t& retries) { return SendBackup(context, chosen.fullPath, retries); })) {
    return rc;
  }
  // The transfer is already complete, yet a box that cannot be shown still makes the command
  // return a negative code.
  return Tell(t, kRestoreFlagsText);
}

}  // namespace jov::transfer_ui
