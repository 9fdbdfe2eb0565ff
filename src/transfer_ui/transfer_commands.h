#pragma once
// The Transfer menu's items that run on the screen, as menu handlers.

#include "transfer_ui/transfer_screen.h"
#include "ui/menu_bar.h"

namespace jov::transfer_ui {

void SetTransferCommands(ui::CommandHandlers& handlers, TransferScreen& t);

}  // namespace jov::transfer_ui
