#pragma once
// The bytes xterm sends for a key by its name, for end-to-end tests:
// "F5", "Shift+F8", "Ctrl+Left", "Alt+X", "Alt+Backspace", "Shift+Tab",
// "Enter", "Esc", "a". Modifiers are Shift+, Ctrl+ and Alt+ in any order.
// An unknown name gives an empty string.

#include <string>
#include <string_view>

namespace jov::e2e {

std::string XtermKey(std::string_view name);

// The bytes of blank-separated key names ("Down End Enter"), one after the
// other. An unknown name gives an empty string and is put in `unknown`.
std::string XtermKeys(std::string_view names, std::string& unknown);

}  // namespace jov::e2e
