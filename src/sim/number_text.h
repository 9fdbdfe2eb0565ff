#pragma once
// Numbers as the calculator writes and reads them: reals to 12 significant
// digits with the fraction mark "." or ",", binary integers in a base.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jov::sim {

// Rounds to the 12 significant digits the calculator keeps.
double RoundReal(double v);

std::string FormatReal(double v, char fractionMark);

// A real number token ("3", "-1.5", ".5", "6.02E23"); nothing when the token
// is not one.
std::optional<double> ParseReal(std::string_view token, char fractionMark);

// Base of binary integers: 2, 8, 10 or 16.
std::string FormatBinary(uint64_t v, int base);

// The digits of a binary integer with an optional base letter (h d o b);
// defaultBase when there is none. Nothing when they are not valid.
std::optional<uint64_t> ParseBinaryDigits(std::string_view digits, int defaultBase);

}  // namespace jov::sim
