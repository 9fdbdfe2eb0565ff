/*
 * Converts reals and 64-bit integers to text and back. Reals pass through a "%.11e" print, one
 * digit before the point and eleven after, which holds them to 12 significant digits. FormatReal
 * lays out the digits and exponent that Decompose takes from that print, and ParseReal ends in
 * RoundReal so that typed values get the same precision. Both parsers take a whole token and
 * answer nullopt rather than a partial value.
 */
#include "sim/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jov::sim {
namespace {

// Splits a nonzero finite value into its significant digits (trailing zeros
// dropped) and its decimal exponent: v = d.ddd x 10^exp.
void Decompose(double v, std::string& digits, int& exp) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.11e", std::fabs(v));
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  // The exponent is read from the print, so a rounding carry is already in it: 9.999999999996
  // prints as 1.00000000000e+01 and gives digits "1", exp 1.
  exp = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double RoundReal(double v) {
  // Negative zero becomes plain zero; infinities and NaN pass through unchanged.
  if (v == 0 || !std::isfinite(v)) return v == 0 ? 0.0 : v;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.11e", v);
  return std::strtod(buf, nullptr);
}

std::string FormatReal(double v, char fractionMark) {
  if (v == 0) return "0";
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "9.99999999999E499" : "-9.99999999999E499";
  std::string digits;
  int exp = 0;
  Decompose(v, digits, exp);
  std::string out = v < 0 ? "-" : "";
  int n = static_cast<int>(digits.size());
  // Scientific form starts where the plain one would need more than 12 places: 1E-12 takes 11
  // zeros and 1 digit and stays plain, 1E-13 would take 13.
  if (exp >= 12 || (exp < 0 && -exp - 1 + n > 12)) {
    out += digits[0];
    if (n > 1) {
      out += fractionMark;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exp);
  } else if (exp >= 0) {
    // 1500 has digits "15" and exp 3, so two zeros are appended; 12.5 has "125" and exp 1, so the
    // mark goes in after "12".
    if (n <= exp + 1) {
      out += digits;
      out.append(static_cast<size_t>(exp + 1 - n), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exp + 1));
      out += fractionMark;
      out += digits.substr(static_cast<size_t>(exp + 1));
    }
  } else {
    out += fractionMark;
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += digits;
  }
  return out;
}

std::optional<double> ParseReal(std::string_view t, char fractionMark) {
  size_t i = 0;
  std::string norm;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) norm += t[i++];
  size_t mantissaDigits = 0;
  while (i < t.size() && IsDigit(t[i])) {
    norm += t[i++];
    ++mantissaDigits;
  }
  if (i < t.size() && t[i] == fractionMark) {
    norm += '.';
    ++i;
    while (i < t.size() && IsDigit(t[i])) {
      norm += t[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    norm += 'e';
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) norm += t[i++];
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) {
      norm += t[i++];
      ++expDigits;
    }
    if (expDigits == 0 || expDigits > 4) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double v = std::strtod(norm.c_str(), nullptr);
  // 1E400 fits the syntax but overflows strtod to infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return RoundReal(v);
}

std::string FormatBinary(uint64_t v, int base) {
  const char* digits = "0123456789ABCDEF";
  std::string s;
  // The body runs at least once, so zero still yields a digit.
  do {
    s.insert(s.begin(), digits[v % static_cast<uint64_t>(base)]);
    v /= static_cast<uint64_t>(base);
  } while (v != 0);
  char letter = base == 16 ? 'h' : base == 8 ? 'o' : base == 2 ? 'b' : 'd';
  return "# " + s + letter;
}

std::optional<uint64_t> ParseBinaryDigits(std::string_view d, int defaultBase) {
  int base = defaultBase;
  if (!d.empty()) {
    char last = d.back();
    int letterBase = last == 'h' ? 16 : last == 'd' ? 10 : last == 'o' ? 8 : last == 'b' ? 2 : 0;
    // Digits are capitals, base letters small: "# 1Bh" cannot be misread.
    if (letterBase != 0) {
      base = letterBase;
      d.remove_suffix(1);
    }
  }
  if (d.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : d) {
    // 99 is above each supported base, so small letters and other characters fail the next test.
    int digit = IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (digit >= base) return std::nullopt;
    uint64_t next = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // The test uses v from before the step, because next may already have wrapped. In base 16,
    // sixteen F digits fit and one more is refused.
    if (v > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
      return std::nullopt;
    }
    v = next;
  }
  return v;
}

}  // namespace jov::sim
