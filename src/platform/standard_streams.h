#pragma once
// Standard output and standard error carry code page 437 text inside Jovix;
// on the way out it becomes UTF-8 (under a UTF-8 locale), so calculator
// characters in a message read correctly on today's terminals.

#include <string>
#include <string_view>

namespace jov::platform {

// True when text for the terminal is UTF-8: the program's locale says so, or,
// while the program still runs in the "C" locale, the environment's does.
bool LocaleIsUtf8();
// What the streams write for a code page 437 text: UTF-8, or the bytes
// unchanged. Either way only line ends and tabs (IsStreamControl) go out as
// control codes; the other codes of the control range are the text's own
// characters (without UTF-8, shown as '?').
std::string StreamTextOf(std::string_view cp437, bool utf8);

void WriteStandardOutput(std::string_view cp437);
void WriteStandardError(std::string_view cp437);
// The error tone without the screen: the terminal's bell on standard error.
void RingTerminalBell();
// Ctrl+C as ReadStandardInputKey returns it.
inline constexpr int kCtrlC = 3;

// Reads one key (a line from a pipe) for prompts of the command options;
// returns -1 at the end of input. On a terminal it reads one byte without
// echo, Ctrl+C as a key (kCtrlC), and gives the terminal its modes back
// however the wait ends; from a pipe it reads a whole line and returns its
// first character, or '\r' for an empty line. SIGINT while it waits is
// taken as Ctrl+C.
int ReadStandardInputKey();

}  // namespace jov::platform
