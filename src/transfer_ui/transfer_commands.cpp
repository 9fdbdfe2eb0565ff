#include "transfer_ui/transfer_commands.h"

#include "transfer_ui/get_commands.h"
#include "transfer_ui/send_commands.h"

namespace jov::transfer_ui {

void SetTransferCommands(ui::CommandHandlers& handlers, TransferScreen& t) {
  const auto send = [&t](SendSetKind kind) { return [&t, kind](int16_t) { return SendCommand(t, kind); }; };
  handlers.Set(ui::Command::kSendChanged, send(SendSetKind::Changed));
  handlers.Set(ui::Command::kSendAll, send(SendSetKind::All));
  handlers.Set(ui::Command::kSendCurrent, send(SendSetKind::Current));
  handlers.Set(ui::Command::kGetVariable, [&t](int16_t) { return GetVariableCommand(t); });
  handlers.Set(ui::Command::kUpdateVariable, [&t](int16_t) { return UpdateVariableCommand(t); });
}

}  // namespace jov::transfer_ui
