#pragma once
// The process entry of jov: checks the DOS version, scans the command line,
// works out the directories, loads the settings, then runs one command
// option or hands over to the interactive start-up.

#include <string>
#include <vector>


namespace jov {

// Runs jov with the argument vector and returns the exit status.
int RunProcess(const std::vector<std::string>& args);

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitError = 2;

}  // namespace jov
