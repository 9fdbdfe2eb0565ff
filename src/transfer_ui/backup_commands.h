#pragma once
// Back Up and Restore on the screen: the dialog, the run that prepares the
// calculator, the box that waits for the user's {START}, then the run that
// receives or sends the memory file. Each returns 0 or a code to report.

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

[[nodiscard]] ErrorCode BackUpCommand(TransferScreen& t);
[[nodiscard]] ErrorCode RestoreCommand(TransferScreen& t);

}  // namespace jov::transfer_ui
