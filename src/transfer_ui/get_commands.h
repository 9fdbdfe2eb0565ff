#pragma once
// Get Variable and Update Variable on the screen: the dialog, the transfer
// under the progress window, and the variable shown (Update: the
// calculator's copy beside the application's own in the split view).

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

// 0, or a negative status for the caller to report.
[[nodiscard]] ErrorCode GetVariableCommand(TransferScreen& t);
[[nodiscard]] ErrorCode UpdateVariableCommand(TransferScreen& t);

}  // namespace jov::transfer_ui
