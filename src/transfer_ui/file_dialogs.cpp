/*
 * Extends the shared file dialog with a field for a variable path and, for Get To File, a choice
 * of mode. Each function fills a spec with callbacks that add the controls and check the input,
 * then runs the dialog and gathers the outcome in a FileTransferChoice. The callbacks work on the
 * function's local variables by reference, so these must live until RunFileDialog returns. The
 * path is stored by a check callback, not taken from the outcome.
 */
#include "transfer_ui/file_dialogs.h"

#include <optional>

#include "model/variable_path.h"
#include "status/messages.h"
#include "transfer/file_transfer.h"
#include "transfer_ui/transfer_screen.h"
#include "ui/help_contexts.h"

namespace jov::transfer_ui {
namespace {

namespace hc = ui::help_context;

constexpr const char* kVariables = "*.VAR";
constexpr int kPathWidth = 58;

// Empty text counts as blank too; a tab does not.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The field's text as a normalised path into `path`; a refusal when it is
// no path.
bool TakePath(ui::FileSelection& selection, int field, const std::string& typed, const CharOptions& chars,
              std::string& path) {
  // `path` is written only on success, so a refused entry leaves it as it was.
  const std::optional<std::string> normalised = NormalizePath(typed, true, chars);
  if (!normalised) {
    return selection.Refuse(field, MessageTableText(msg::kInvalidVariablePath), hc::kInvalidVariablePath);
  }
  path = *normalised;
  return true;
}

ui::FileDialogSpec Spec(int title, std::string_view label, ui::FileCheck check, int helpContext) {
  ui::FileDialogSpec spec = ui::MakeFileDialogSpec(title, kVariables, kVariables, check, helpContext);
  spec.fieldLabel.assign(label);
  return spec;
}

}  // namespace

FileTransferChoice RunSendFromFileDialog(ui::FileDialogContext& context, const CharOptions& chars) {
  FileTransferChoice choice;
  std::string typed;
  // Given its real value when the dialog adds its controls; the check needs it to point a refusal
  // at the right field.
  int field = -1;
  ui::FileDialogSpec spec = Spec(kSendFromFileTitle, "Send File:", ui::FileCheck::ExistingFile, hc::kSendFromFile);
  spec.extraControls = 1;
  spec.addExtras = [&](ui::FileSelection& selection) {
    field = selection.Box().AddEditField(ui::kExtraControlsRow, 1, "Send As Vexon Variable:", kPathWidth,
                                         static_cast<int>(kMaxPathLength), &typed);
  };
  spec.checkLast = [&](ui::FileSelection& selection) {
    // The check can run more than once. If a path was accepted but the user then blanks the field,
    // the old path would otherwise survive.
    choice.variablePath.clear();
    // A blank field is allowed and leaves the path empty, which tells the caller to derive a name
    // from the file.
    return IsBlank(typed) || TakePath(selection, field, typed, chars, choice.variablePath);
  };
  const ui::FileDialogResult outcome = ui::RunFileDialog(context, spec);
  choice.result = outcome.result;
  choice.file = outcome.fullPath;
  return choice;
}

FileTransferChoice RunGetToFileDialog(ui::FileDialogContext& context, const CharOptions& chars, int16_t& mode) {
  FileTransferChoice choice;
  std::string typed;
  int field = -1;
  // Any stored value other than Binary falls back to Ascii, so one of the two buttons starts out
  // selected.
  int16_t chosen = mode == static_cast<int16_t>(GetToFileMode::Binary) ? mode
                                                                       : static_cast<int16_t>(GetToFileMode::Ascii);
  ui::FileDialogSpec spec = Spec(kGetToFileTitle, "Save As File:", ui::FileCheck::NewFile, hc::kGetToFile);
  // The variable field goes above the file controls here, so the spec has to announce its rows and
  // its one control.
  spec.leadingRows = 2;
  spec.leadingControls = 1;
  spec.addLeading = [&](ui::FileSelection& selection) {
    field = selection.Box().AddEditField(1, 1, "Get Vexon Variable:", kPathWidth, static_cast<int>(kMaxPathLength),
                                         &typed);
  };
  spec.extraControls = 2;
  spec.addExtras = [&chosen](ui::FileSelection& selection) {
    ui::Dialog& dialog = selection.Box();
    // The pair shares `chosen` through the first button, which passes its address and the count 2;
    // the second passes nullptr and 0.
    dialog.AddRadioButton(ui::kExtraControlsRow, 1, "ASCII Transfer Mode", static_cast<int16_t>(GetToFileMode::Ascii),
                          &chosen, 2);
    dialog.AddRadioButton(ui::kExtraControlsRow, 26, "Binary Transfer Mode",
                          static_cast<int16_t>(GetToFileMode::Binary), nullptr, 0);
  };
  spec.checkFirst = [&](ui::FileSelection& selection) {
    // Blank text gets no exemption here, unlike in Send From File: there is no existing file to
    // take a name from.
    return TakePath(selection, field, typed, chars, choice.variablePath);
  };
  const ui::FileDialogResult outcome = ui::RunFileDialog(context, spec);
  choice.result = outcome.result;
  choice.file = outcome.fullPath;
  // Asked after the result has been copied into `choice`. A cancelled dialog leaves the caller's
  // mode alone, even if another button was picked.
  if (choice.Accepted()) mode = chosen;
  return choice;
}

}  // namespace jov::transfer_ui
