#pragma once
// The Transfer menu's items that run on the screen, as menu handlers.

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"
#include "ui/menu_bar.h"

namespace jov::transfer_ui {

// The check item: turning enhanced transfer on asks first whether the
// calculator holds the library; only Yes keeps it on. The flag lasts
// until the program ends.
[[nodiscard]] ErrorCode EnhancedTransferCommand(TransferScreen& t, int16_t on);

void SetTransferCommands(ui::CommandHandlers& handlers, TransferScreen& t);

}  // namespace jov::transfer_ui
