#pragma once
// The note about Kermit retries beyond RetryLimit, on the screen: a box
// with OK, titled with the command in progress.

#include "config/settings.h"
#include "ui/user_interface.h"

namespace jov::transfer_ui {

// 0 (also when no note is due), or the box's negative code.
int NoteRetries(ui::UserInterface& ui, const SettingsTable& settings, int retries);

}  // namespace jov::transfer_ui
