/*
 * Connects the Transfer menu's commands to the functions that run them and switches enhanced
 * transfer on or off. The handlers keep a reference to the TransferScreen, so it must outlive
 * them.
 */
#include "transfer_ui/transfer_commands.h"

#include "transfer_ui/backup_commands.h"
#include "transfer_ui/file_commands.h"
#include "transfer_ui/get_commands.h"
#include "ui/help_contexts.h"
#include "transfer_ui/send_commands.h"

namespace jov::transfer_ui {
namespace {

constexpr int kEnhancedTransferTitle = 29;
constexpr const char* kEnhancedQuestion =
    "Note:  enhanced transfer assumes that the\nJovix transfer utilities library JOVXFER\nis present in the Vexon.  "
    "If JOVXFER is not present,\nenhanced transfer will not operate properly.\n\nDo you still want to turn on "
    "enhanced transfer?";

}  // namespace

ErrorCode EnhancedTransferCommand(TransferScreen& t, int16_t on) {
  t.ui.messages.SetCommandInProgress(kEnhancedTransferTitle);
  // Starts as Yes because turning the item off asks nothing; `on` alone then decides the result
  // below.
  int answer = ui::button::kYes;
  if (on != 0) {
    answer = t.ui.boxes.OpenMessageBox(CommandTitle(kEnhancedTransferTitle), kEnhancedQuestion, ui::button::kYes,
                                       ui::button::kNo, ui::button::kCancel, ui::button::kHelp,
                                       ui::help_context::kEnhancedTransfer, 0, 0);
    // Only an opened box (0) is run, but it is closed in either case.
    if (answer == 0) answer = t.ui.boxes.RunMessageBox(ui::button::kYes, false);
    t.ui.boxes.CloseMessageBox(false);
  }
  // Both copies change together: the flag for the menu's check mark and the one in the context
  // that the transfers are given. With `on` 1, Yes gives 1, while No, Cancel or a negative code
  // gives 0, so a box that fails leaves enhanced transfer off and its code is returned.
  t.enhancedFlag = on != 0 && answer == ui::button::kYes ? 1 : 0;
  t.context.enhancedTransfer = t.enhancedFlag != 0;
  return answer < 0 ? static_cast<ErrorCode>(answer) : 0;
}

void SetTransferCommands(ui::CommandHandlers& handlers, TransferScreen& t) {
  // Builds a handler for one kind. `kind` is captured by value, since the parameter is gone once
  // the handler has been returned.
  const auto send = [&t](SendSetKind kind) { return [&t, kind](int16_t) { return SendCommand(t, kind); }; };
  handlers.Set(ui::Command::kSendChanged, send(SendSetKind::Changed));
  handlers.Set(ui::Command::kSendAll, send(SendSetKind::All));
  handlers.Set(ui::Command::kSendCurrent, send(SendSetKind::Current));
  handlers.Set(ui::Command::kGetVariable, [&t](int16_t) { return GetVariableCommand(t); });
  handlers.Set(ui::Command::kUpdateVariable, [&t](int16_t) { return UpdateVariableCommand(t); });
  handlers.Set(ui::Command::kSendFromFile, [&t](int16_t) { return SendFromFileCommand(t); });
  handlers.Set(ui::Command::kGetToFile, [&t](int16_t) { return GetToFileCommand(t); });
  handlers.Set(ui::Command::kBackUp, [&t](int16_t) { return BackUpCommand(t); });
  handlers.Set(ui::Command::kRestore, [&t](int16_t) { return RestoreCommand(t); });
  handlers.Set(ui::Command::kEnhancedTransfer, [&t](int16_t on) { return EnhancedTransferCommand(t, on); });
}

}  // namespace jov::transfer_ui
