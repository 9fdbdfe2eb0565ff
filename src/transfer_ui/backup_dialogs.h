#pragma once
// The Back Up and Restore dialogs: the file selection dialog on "*.MEM",
// Back Up's with the check box "Include Vexon Flags". Each returns what
// RunFileDialog returns (1 cancelled, a negative code to report, anything
// else: fullPath holds the chosen file).

#include <cstdint>

#include "ui/file_dialog.h"

namespace jov::transfer_ui {

// A new file, or an existing one the user agrees to overwrite. The
// include-flags option starts from `includeFlags` and is stored there only
// when the dialog is confirmed.
ui::FileDialogResult RunBackUpDialog(ui::FileDialogContext& context, int16_t& includeFlags);
// A backup file that exists.
ui::FileDialogResult RunRestoreDialog(ui::FileDialogContext& context);

}  // namespace jov::transfer_ui
