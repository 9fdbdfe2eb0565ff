#pragma once
// Print: the active variable or the whole application to the printer,
// chosen in the Print dialog (the choice is kept for the next Print).

#include <cstdint>

#include "startup/interactive_program.h"

namespace jov {

constexpr int16_t kPrintVariable = 1;
constexpr int16_t kPrintApplication = 2;

// 0, or 1 when cancelled or failed (reported). `choice` is the dialog's
// radio group, kept from one Print to the next.
int PrintCommand(InteractiveProgram& program, int16_t& choice);

}  // namespace jov
