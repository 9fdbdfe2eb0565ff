#pragma once
// Application files of calculator source for the benchmarks: any number
// of variables of the usual kind of code, so that every benchmark reads,
// saves and shows the same sort of application; and the directory they
// are written in.

#include <string>
#include <vector>

#include "platform/dos_fs.h"

namespace jov::bench {

struct GeneratedApp {
  int variables = 2000;
  int linesPerVariable = 100;
  // The careful kind has what a plain line never holds: tabs, calculator
  // bytes above 127 and lines too long for the editor, which are cut.
  bool careful = false;
  // Every variable starts with a blank line (where a screen benchmark
  // types), in place of its last line.
  bool blankFirstLine = false;
};

// Writes the application file; false when the file cannot be written.
bool WriteGeneratedApp(const platform::FileSystem& fs, const std::string& dosPath, const GeneratedApp& shape);

// The lines of one generated variable (the same in every variable), for
// programs that show plain text files.
std::vector<std::string> GeneratedLines(const GeneratedApp& shape);

// The text of an application the calculator takes whole: `variables`
// programs of `lines` loop lines each (about 50 bytes a line), in two
// directories below the installation directory { HOME BENCH }.
std::string SendableApplication(int variables, int lines);

// A new directory under $TMPDIR (or /tmp) named after `prefix`; empty,
// with the reason on standard error, when none can be made.
std::string NewWorkDirectory(const std::string& prefix);

}  // namespace jov::bench
