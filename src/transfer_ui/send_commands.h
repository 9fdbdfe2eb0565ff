#pragma once
// Send Changed (F5), Send All (Shift+F5) and Send Current (Ctrl+F5) on the
// screen: the texts of the open windows are stored first, the unnamed
// variables asked about, the directory set-up and the send run under the
// progress window; a text the calculator rejected is shown selected.

#include "transfer/send.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

// 0, or a negative status for the caller to report (-709 after the
// rejected text was brought into view).
[[nodiscard]] ErrorCode SendCommand(TransferScreen& t, SendSetKind kind);

}  // namespace jov::transfer_ui
