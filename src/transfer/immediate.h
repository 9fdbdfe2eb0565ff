#pragma once
// Executing one Immediate command line on the Vexon (IMX script) and
// taking the calculator's answer, its stack display, from the log.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/packed_text.h"
#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

// Process-wide: set at start-up, cleared by the first successful
// execution. While it is set, each execution first switches the calculator
// to I/O translation code 3.
struct ImmediateState {
  bool translationPending = true;
};

// The calculator's answer in a log: the lines after the index marker -1
// that precedes it, each indented by TabStops blanks (fewer when the tab
// stops are nearly as wide as the line) and cut to fit LineLength, without
// the blank lines before it and the done marker; -706 when there is no
// marker.
[[nodiscard]] ErrorCode ReadImmediateAnswer(const TransferContext& context, std::string_view logPath,
                                            std::vector<std::string>& lines);

// Runs the command line (PC text; an empty one fetches the stack) and
// fills `answer` with the lines the calculator printed, each indented by
// TabStops blanks; a calculator error is part of the answer, not a failure.
// `base` names the working files (the application file).
[[nodiscard]] ErrorCode ExecuteImmediate(const TransferContext& context, ImmediateState& state, std::string_view base,
                                         std::string_view commandLine, PackedText& answer, int16_t& retries);

}  // namespace jov
