#pragma once
// Standard output and standard error carry code page 437 text inside Jovix;
// on the way out it becomes UTF-8 (under a UTF-8 locale), so calculator
// characters in a message read correctly on today's terminals.

#include <string_view>

namespace jov::platform {

void WriteStandardOutput(std::string_view cp437);
void WriteStandardError(std::string_view cp437);
// Reads one key (a line from a pipe) for prompts of the command options;
// returns -1 at the end of input.
int ReadStandardInputKey();

}  // namespace jov::platform
