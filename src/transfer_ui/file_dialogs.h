#pragma once
// The Send From File and Get To File dialogs: the file selection dialog
// with a calculator path beside the file (Send From File's optional name
// to send as, Get To File's variable) and Get To File's transfer mode.

#include <cstdint>
#include <string>

#include "translate/calc_chars.h"
#include "ui/file_dialog.h"

namespace jov::transfer_ui {

struct FileTransferChoice {
  // As RunFileDialog's result: 1 cancelled, negative a failure to report,
  // else accepted.
  int result = ui::result::kCancel;
  std::string file;          // full path
  std::string variablePath;  // normalised; Send From File: empty for blank

  bool Accepted() const { return result >= 0 && result != ui::result::kCancel; }
};

// A file that exists, and the path to send it as (blank allowed).
FileTransferChoice RunSendFromFileDialog(ui::FileDialogContext& context, const CharOptions& chars);
// The calculator's variable and the file to put it in (an existing one is
// asked about); `mode` (GetToFileMode) is stored only when accepted.
FileTransferChoice RunGetToFileDialog(ui::FileDialogContext& context, const CharOptions& chars, int16_t& mode);

}  // namespace jov::transfer_ui
