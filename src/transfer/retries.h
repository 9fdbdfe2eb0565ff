#pragma once
// The note about Kermit retries beyond the setting RetryLimit.

#include <optional>
#include <string>

#include "config/settings.h"

namespace jov {

// "Note: 1 Kermit retry occurred\nduring data transfer" (or "%i Kermit
// retries"); nothing while the count is within RetryLimit.
std::optional<std::string> RetryNoteText(const SettingsTable& settings, int retries);

// The command options' form: an empty line and the note on standard output.
void WriteRetryNote(const SettingsTable& settings, int retries);

}  // namespace jov
