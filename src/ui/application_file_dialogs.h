#pragma once
// The file dialogs of the File menu's application commands: Open
// Application, Merge (with its choice of Merge As Text or Merge Variable),
// Link and Save As. Each returns what RunFileDialog returns: 1 cancelled,
// kCreateFile (Open only: the user chose to create the named file), a
// negative failure code to report, or any other value with the chosen
// file's full path.

#include <cstdint>
#include <string_view>

#include "ui/file_dialog.h"

namespace jov::ui {

// The Merge choice, kept from one Merge to the next.
enum MergeChoice : int16_t { kMergeAsText = 1, kMergeVariable = 2 };

FileDialogResult OpenApplicationDialog(FileDialogContext& context);
// `choice` is stored only when the dialog is confirmed.
FileDialogResult MergeDialog(FileDialogContext& context, int16_t& choice);
FileDialogResult LinkDialog(FileDialogContext& context);
// The field starts with the application's file path.
FileDialogResult SaveAsDialog(FileDialogContext& context, std::string_view applicationPath);

}  // namespace jov::ui
