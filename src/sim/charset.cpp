/*
 * Converts text between calculator codes and line form in a single pass, keeping no state between
 * calls; the transio code decides which branches apply to a character. The order of the branches
 * matters in both directions, since the first match wins.
 */
#include "sim/charset.h"

#include <cstdio>

#include "translate/char_tables.h"

namespace jov::sim {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendDecimalEscape(std::string& out, unsigned char code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\%03u", static_cast<unsigned>(code));
  out += buf;
}

}  // namespace

std::string EncodeForLine(std::string_view calc, int transio, bool newlineEscape) {
  std::string out;
  out.reserve(calc.size() + calc.size() / 8);
  for (char ch : calc) {
    auto c = static_cast<unsigned char>(ch);
    // Tested first, so that with newlineEscape a line end becomes \010 instead of reaching the CR
    // LF branch.
    if (c < 32 && newlineEscape) {
      AppendDecimalEscape(out, c);  // a reply line holds no line breaks of its own
    } else if (c == '\n') {
      if (transio >= 1) out += '\r';
      out += '\n';
    } else if (c == '\\' && transio >= 2) {
      out += "\\\\";
    } else if ((transio == 2 && c >= 128 && c <= 159) || (transio >= 3 && c >= 128)) {
      std::string_view dg = DigraphOfCalcCode(c);
      if (dg.empty()) {
        AppendDecimalEscape(out, c);
      } else {
        out += '\\';
        out += dg;
      }
    } else {
      out += ch;
    }
  }
  return out;
}

std::string DecodeFromLine(std::string_view line, int transio) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (ch == '\r' && transio >= 1 && i + 1 < line.size() && line[i + 1] == '\n') continue;
    if (ch != '\\' || transio < 2 || i + 1 >= line.size()) {
      out += ch;
      continue;
    }
    std::string_view rest = line.substr(i + 1);
    if (rest[0] == '\\') {
      out += '\\';
      i += 1;
    } else if (rest.size() >= 3 && IsDigit(rest[0]) && IsDigit(rest[1]) && IsDigit(rest[2])) {
      int n = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
      // Three digits can reach 999, so the value wraps: \300 gives 300 - 256 = 44.
      out += static_cast<char>(n % 256);
      i += 3;
    } else {
      int code = rest.size() >= 2 ? CalcCodeOfDigraph(rest[0], rest[1]) : -1;
      if (code > 0) {
        out += static_cast<char>(code);
        i += 2;
      } else {
        // Only the backslash is consumed here, so the characters after it are read again on their
        // own.
        out += '\\';
      }
    }
  }
  return out;
}

}  // namespace jov::sim
