/*
 * Shows the retry note if RetryNoteText gives one; whichever button closes it counts as 0, and
 * only negative codes pass through.
 */
#include "transfer_ui/retry_note.h"

#include "transfer/retries.h"

namespace jov::transfer_ui {

int NoteRetries(ui::UserInterface& ui, const SettingsTable& settings, int retries) {
  const std::optional<std::string> note = RetryNoteText(settings, retries);
  if (!note) return 0;
  const int answer = ui.boxes.ShowMessage(CommandTitle(ui.messages.CommandInProgress()), *note, 0);
  return answer < 0 ? answer : 0;
}

}  // namespace jov::transfer_ui
