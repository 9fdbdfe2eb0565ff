#pragma once
// A question in a message box with the buttons Yes, No and Cancel (and
// Help, when it has a help topic).

#include <string_view>

#include "ui/user_interface.h"

namespace jov {

// The button the user chose (ui::button::kYes, kNo or kCancel; Esc and a
// box that cannot be shown count as Cancel).
int AskYesNoCancel(ui::UserInterface& ui, std::string_view title, std::string_view text, int defaultButton,
                   int helpContext = 0);

}  // namespace jov
