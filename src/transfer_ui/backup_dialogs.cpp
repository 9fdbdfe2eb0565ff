/*
 * Sets up the shared file dialog for memory files and passes its outcome on unchanged. Back Up
 * adds a check box that works on a local copy, which reaches the caller's option only after
 * confirmation.
 */
#include "transfer_ui/backup_dialogs.h"

#include "status/messages.h"
#include "transfer_ui/transfer_screen.h"
#include "ui/help_contexts.h"

namespace jov::transfer_ui {
namespace {

constexpr const char* kBackupPattern = "*.MEM";

ui::FileDialogSpec MemorySpec(int title, ui::FileCheck check, int helpContext) {
  return ui::MakeFileDialogSpec(title, kBackupPattern, kBackupPattern, check, helpContext);
}

// Errors are negative and cancel has a code of its own, so both must be ruled out.
bool Confirmed(const ui::FileDialogResult& outcome) {
  return outcome.result >= 0 && outcome.result != ui::result::kCancel;
}

}  // namespace

ui::FileDialogResult RunBackUpDialog(ui::FileDialogContext& context, int16_t& includeFlags) {
  // Brought to 0 or 1 for the check box, so a stored 5 starts as ticked and comes back as 1.
  int16_t chosen = includeFlags != 0 ? 1 : 0;
  ui::FileDialogSpec spec = MemorySpec(kBackUpTitle, ui::FileCheck::NewFile, ui::help_context::kBackUp);
  spec.extraControls = 1;
  // The check box keeps the address of `chosen`, which therefore has to outlive the dialog run
  // below.
  spec.addExtras = [&chosen](ui::FileSelection& selection) {
    selection.Box().AddCheckBox(ui::kExtraControlsRow, 1, "Include Vexon Flags", &chosen);
  };
  ui::FileDialogResult outcome = ui::RunFileDialog(context, spec);
  if (Confirmed(outcome)) includeFlags = chosen;
  return outcome;
}

ui::FileDialogResult RunRestoreDialog(ui::FileDialogContext& context) {
  return ui::RunFileDialog(context, MemorySpec(kRestoreTitle, ui::FileCheck::ExistingFile, ui::help_context::kRestore));
}

}  // namespace jov::transfer_ui
