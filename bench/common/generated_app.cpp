/*
 * Builds repeatable calculator source and scratch directories for benchmarks. The text comes from
 * counters alone, so equal arguments give equal output. WriteGeneratedApp puts the one list from
 * GeneratedLines under every variable's header, while SendableApplication assembles its text in
 * memory.
 */
#include "common/generated_app.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "platform/dos_file.h"

namespace jov::bench {

namespace {

// Code, escapes, comments, blank lines.
std::string GeneratedLine(int l, bool careful) {
  const std::string indent = careful ? "\t" : "  ";
  switch (l % 5) {
    case 0:
      return careful ? "\xab \\-> a b c" : "\\<< \\-> a b c";
    case 1:
      return indent + "IF a b > THEN a " + std::to_string(l) + " * 'X' STO                @ keep the larger";
    case 2:
      return indent + "ELSE \"text with \\Ga and \\>= signs\" DISP END" +
             (careful ? " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18" : "");
    case 3:
      return indent + "{ 1 2 3 } \\GS DUP SIZE";
    default:
      return "";
  }
}

}  // namespace

std::vector<std::string> GeneratedLines(const GeneratedApp& shape) {
  std::vector<std::string> lines;
  // The blank line counts towards the total, so the pattern stops one line earlier: for 100 lines,
  // l ends at 98. A count of zero still gives an empty list.
  if (shape.blankFirstLine && shape.linesPerVariable > 0) lines.emplace_back();
  for (int l = 0; static_cast<int>(lines.size()) < shape.linesPerVariable; ++l) {
    lines.push_back(GeneratedLine(l, shape.careful));
  }
  return lines;
}

bool WriteGeneratedApp(const platform::FileSystem& fs, const std::string& dosPath, const GeneratedApp& shape) {
  // The writer keeps its first failure for Close.
  platform::TextFileWriter out;
  if (platform::Failed(out.Open(fs, dosPath))) return false;
  (void)out.WriteLine("// Vexon Jovix Application");
  (void)out.WriteLine("/Angle Radians");
  const std::vector<std::string> lines = GeneratedLines(shape);
  // The stride 7919 is prime, so n takes each value below the count once unless the count is a
  // multiple of 7919; for 2000 it runs 0, 1919, 1838.
  for (int v = 0; v < shape.variables; ++v) {
    // Not in list order, so insertion is exercised.
    const int n = (v * 7919) % shape.variables;
    (void)out.WriteLine("/Var { HOME GAMES D" + std::to_string(n % 50) + " PRG" + std::to_string(n) + " }");
    for (const std::string& line : lines) (void)out.WriteLine(line);
  }
  return out.Close() == platform::DosStatus::Ok;
}

std::string SendableApplication(int variables, int lines) {
  std::string app = "/InstallDir { HOME BENCH }\r\n";
  for (int v = 0; v < variables; ++v) {
    // Even v goes to EVEN and odd v to ODD, so neighbouring programs alternate directories.
    app += "/Var { " + std::string(v % 2 ? "ODD" : "EVEN") + " P" + std::to_string(v) + " }\r\n";
    app += "\\<< \\-> n @ program " + std::to_string(v) + "\r\n";
    for (int line = 0; line < lines; ++line)
      app += "  \\<< 1 n FOR i i SQ " + std::to_string(line) + " + \"step\" DROP NEXT \\>> DROP\r\n";
    app += "\\>>\r\n";
  }
  return app;
}

std::string NewWorkDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern must be writable and afterwards holds the
  // real name. Removing the directory is left to the caller.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return {};
  }
  return pattern;
}

}  // namespace jov::bench
