/*
 * Builds the retry note as a string and, for the command options, prints it between newlines.
 */
#include "transfer/retries.h"

#include "platform/standard_streams.h"

namespace jov {

std::optional<std::string> RetryNoteText(const SettingsTable& settings, int retries) {
  // The limit itself stays silent: with RetryLimit 3, 3 retries give nothing and 4 give the note.
  if (retries <= settings.Value(SettingId::RetryLimit)) return std::nullopt;
  if (retries == 1) return std::string("Note: 1 Kermit retry occurred\nduring data transfer");
  return "Note: " + std::to_string(retries) + " Kermit retries occurred\nduring data transfer";
}

void WriteRetryNote(const SettingsTable& settings, int retries) {
  if (std::optional<std::string> note = RetryNoteText(settings, retries))
    platform::WriteStandardOutput("\n" + *note + "\n");
}

}  // namespace jov
