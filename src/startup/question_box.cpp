/*
 * Shows a three-button question and reduces every outcome to Yes, No or Cancel.
 */
#include "startup/question_box.h"

namespace jov {

int AskYesNoCancel(ui::UserInterface& ui, std::string_view title, std::string_view text, int defaultButton,
                   int helpContext) {
  const int help = helpContext != 0 ? ui::button::kHelp : 0;
  int answer =
      ui.boxes.OpenMessageBox(title, text, ui::button::kYes, ui::button::kNo, ui::button::kCancel, help, helpContext, 0, 0);
  // A nonzero result from opening skips the run and ends up as Cancel below.
  if (answer == 0) answer = ui.boxes.RunMessageBox(defaultButton, false);
  ui.boxes.CloseMessageBox(false);
  return answer == ui::button::kYes || answer == ui::button::kNo ? answer : ui::button::kCancel;
}

}  // namespace jov
