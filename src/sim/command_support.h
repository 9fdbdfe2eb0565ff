#pragma once
// Argument checks shared by the command groups.

#include <cstddef>
#include <string>

#include "sim/calculator.h"

namespace jov::sim {

// A count or position: a real holding a whole number from 0 up.
CalcError CountArg(const Object& o, size_t& n);

// A flag number: -64..-1 or 1..64.
CalcError FlagArg(const Object& o, int& n);

// Replaces the top n levels by one result.
void Replace(Calculator& c, size_t n, Object result);

// A list or algebraic built by a command: refused ("Insufficient Memory")
// when it would nest deeper than the calculator keeps objects.
CalcError NestedResult(Calculator& c, size_t n, Object result);

// A real result: "Infinite Result" or "Undefined Result" for what the
// calculator cannot hold.
CalcError RealResult(Calculator& c, size_t n, double v);

// A string result, refused past the calculator's string limit.
CalcError StringResult(Calculator& c, size_t n, std::string s);

}  // namespace jov::sim
