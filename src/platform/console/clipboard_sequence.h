#pragma once
// The sequence that hands text to a terminal's own clipboard (OSC 52):
// the text in base64, for the clipboard selection, ended by BEL, which
// xterm, tmux, kitty and the terminals that copy them all accept.

#include <string>
#include <string_view>

namespace jov::console {

std::string Base64(std::string_view bytes);
std::string ClipboardSequence(std::string_view utf8);

}  // namespace jov::console
