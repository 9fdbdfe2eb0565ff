/*
 * Runs the two dialogs that ask for a calculator variable path and hands back the choice, the
 * normalised path and a status. Each Run function keeps the typed text, the result and the field
 * number in locals that its check lambda captures by reference, and Build sets the field number
 * before Finish runs the dialog. The check returns false to keep the dialog open and true to let
 * it end. Finish then reads what the check stored and turns a failed or cancelled run into
 * Cancelled.
 */
#include "transfer_ui/variable_dialogs.h"

#include "model/variable_path.h"
#include "status/messages.h"
#include "ui/dialog.h"
#include "ui/help_contexts.h"

namespace jov::transfer_ui {
namespace {

namespace hc = ui::help_context;

constexpr int kDialogColumns = 60;
constexpr int kFieldWidth = 58;
constexpr int kListRows = 12;

void AddButtons(ui::Dialog& dialog, int row) {
  dialog.AddButton(row, 17, MessageTableText(msg::kOkButton), ui::result::kOk, true);
  dialog.AddButton(row, 30, MessageTableText(msg::kCancelButton), ui::result::kCancel, false);
  dialog.AddButton(row, 43, MessageTableText(msg::kHelpButton), ui::result::kHelp, false);
}

// A box over the dialog; Yes, No, Cancel for a question.
int Ask(const VariableDialogContext& c, std::string_view text, int helpContext, bool question) {
  ui::MessageBoxes& boxes = c.ui.boxes;
  const std::string_view title = CommandTitle(c.ui.messages.CommandInProgress());
  int answer = question ? boxes.OpenMessageBox(title, text, ui::button::kYes, ui::button::kNo, ui::button::kCancel,
                                               ui::button::kHelp, helpContext, 0, 0)
                        : boxes.OpenMessageBox(title, text, ui::button::kOk, ui::button::kHelp, 0, 0, helpContext, 0, 0);
  // Only 0 means that the box still has to be run; another value from opening it is already the
  // answer. The box is closed in both cases.
  if (answer == 0) answer = boxes.RunMessageBox(question ? ui::button::kYes : 0, false);
  boxes.CloseMessageBox(false);
  return answer;
}

// The result is always false, so a check can return this call directly and keep its dialog open
// with the focus on the field to correct.
bool Refuse(const VariableDialogContext& c, ui::Dialog& dialog, int field, std::string_view text, int helpContext) {
  Ask(c, text, helpContext, false);
  dialog.FocusControl(field);
  return false;
}

// The dialog's field, normalised; a refusal shown when it is no path.
std::optional<std::string> CheckedPath(const VariableDialogContext& c, ui::Dialog& dialog, int field,
                                       const std::string& typed) {
  std::optional<std::string> path = NormalizePath(typed, true, c.chars);
  // The false from Refuse is dropped here: the empty optional is what tells the check to stop.
  if (!path) Refuse(c, dialog, field, MessageTableText(msg::kInvalidVariablePath), hc::kInvalidVariablePath);
  return path;
}

// Runs the dialog; `validated` is what its check filled in.
VariableDialogResult Finish(ui::Dialog& dialog, const VariableDialogResult& validated) {
  const int ran = dialog.RunDialog();
  // Copy only after the run. `validated` refers to the caller's result, which the check changes
  // while RunDialog works; an earlier copy would still hold Cancelled and an empty path.
  VariableDialogResult result = validated;
  dialog.CloseDialog();
  if (ran < 0) return VariableDialogResult{VariableChoice::Cancelled, {}, ran};
  // The check may have accepted a path before the run ended in another way. Only the choice is
  // reset, so the path can still be filled: look at the choice first.
  if (ran != ui::result::kOk) result.choice = VariableChoice::Cancelled;
  return result;
}

// The application's paths as list items (each NUL-ended, then a byte 1).
std::string PathItems(const Application& application) {
  std::string items;
  for (const Variable* v = application.First(); v != nullptr; v = v->Next()) {
    items += v->path;
    items += '\0';
  }
  // Paths A and B give A, NUL, B, NUL, 1. Without variables the string stays empty and gets no
  // closing byte.
  if (!items.empty()) items += '\1';
  return items;
}

}  // namespace

VariableDialogResult RunGetVariableDialog(const VariableDialogContext& c) {
  ui::Dialog dialog(c.ui.kit, c.ui.screen, c.ui.input, c.ui.status, c.ui.tones);
  dialog.SetHelp(c.help);
  std::string typed;
  VariableDialogResult result;
  int field = 0;
  const auto validate = [&](ui::Dialog& d) {
    // Other actions pass unchecked, so Cancel works even while the field holds no valid path.
    if (d.CurrentAction() != ui::result::kOk) return true;
    std::optional<std::string> path = CheckedPath(c, d, field, typed);
    if (!path) return false;
    result.path = *path;
    result.choice = VariableChoice::Accepted;
    // The normalised path is looked up, not the typed text, so the answer fits the path that is
    // returned.
    if (c.application.IsPathUnused(*path)) return true;
    const int answer = Ask(c, "Variable already exists.  Do you want to replace it?", hc::kReplaceVariable, true);
    if (answer == ui::button::kNo) {
      d.FocusControl(field);
      return false;
    }
    if (answer == ui::button::kYes) {
      result.choice = VariableChoice::AcceptedReplacing;
    } else {
      // Cancel in the box gives up the whole dialog. The choice is already Accepted here, so the
      // action has to change for Finish to see something other than OK.
      d.SetCurrentAction(ui::result::kCancel);
    }
    return true;
  };
  dialog.Build([&] {
    dialog.OpenDialog(4, kDialogColumns, CommandTitle(c.ui.messages.CommandInProgress()), 4, validate,
                      hc::kGetVariable);
    field = dialog.AddEditField(1, 1, "Get Vexon Variable:", kFieldWidth, static_cast<int>(kMaxPathLength), &typed);
    AddButtons(dialog, 3);
  });
  return Finish(dialog, result);
}

VariableDialogResult RunUpdateVariableDialog(const VariableDialogContext& c, std::string_view current) {
  ui::Dialog dialog(c.ui.kit, c.ui.screen, c.ui.input, c.ui.status, c.ui.tones);
  dialog.SetHelp(c.help);
  // The edit field gets a pointer to this string, so it needs a copy of its own rather than the
  // caller's view.
  std::string typed(current);
  VariableDialogResult result;
  int field = 0;
  const auto validate = [&](ui::Dialog& d) {
    if (d.CurrentAction() != ui::result::kOk) return true;
    std::optional<std::string> path = CheckedPath(c, d, field, typed);
    if (!path) return false;
    if (c.application.IsPathUnused(*path)) {
      return Refuse(c, d, field, "Variable does not exist", hc::kVariableDoesNotExist);
    }
    result.path = *path;
    result.choice = VariableChoice::Accepted;
    return true;
  };
  dialog.Build([&] {
    dialog.OpenDialog(17, kDialogColumns, CommandTitle(c.ui.messages.CommandInProgress()), 5, validate,
                      hc::kUpdateVariable);
    // The field comes before the list box because the list box takes its number.
    field = dialog.AddEditField(1, 1, "Variable Name:", kFieldWidth, static_cast<int>(kMaxPathLength), &typed);
    (void)dialog.AddListBox(3, 1, kListRows, kFieldWidth, "Variables", PathItems(c.application), ComparePaths, field,
                            nullptr);
    AddButtons(dialog, 16);
  });
  return Finish(dialog, result);
}

}  // namespace jov::transfer_ui
