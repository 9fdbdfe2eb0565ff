#pragma once
// Send From File and Get To File on the screen: the dialog, then the
// transfer under the progress window, beside the application (which they
// leave as it is).

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

// 0, or a negative status for the caller to report.
[[nodiscard]] ErrorCode SendFromFileCommand(TransferScreen& t);
[[nodiscard]] ErrorCode GetToFileCommand(TransferScreen& t);

}  // namespace jov::transfer_ui
