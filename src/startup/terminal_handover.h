#pragma once
// Running a program on the terminal: the screen is put away and the
// terminal handed over in its normal mode, an optional notice is written,
// and the screen is rebuilt as it was when the program ends, also when it
// could not start.

#include <string_view>

#include "platform/program.h"
#include "startup/interactive_program.h"
#include "status/messages.h"

namespace jov {

platform::RunResult RunOnTerminal(InteractiveProgram& program, const platform::ProgramRun& run, std::string_view notice);

// What a run that did not happen is reported as: `cannotRun` for a
// program not found, not executable or without memory, -314 for arguments
// too long, the host's error number for anything else; 0 when it ran.
ErrorCode RunFailure(const platform::RunResult& result, ErrorCode cannotRun);

}  // namespace jov
