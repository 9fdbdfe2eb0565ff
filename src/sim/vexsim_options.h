#pragma once
// The command line of vexsim.

#include <cstdint>
#include <string>
#include <vector>

#include "kermit/engine.h"

namespace jov::sim {

struct VexsimOptions {
  std::string memoryFile;  // --memory: loaded at start, saved at the end
  std::string dumpFile;    // --dump: print a saved memory and stop
  std::string linkPath;    // --link: serve until SIGINT or SIGTERM
  std::string logFile;     // --log
  uint32_t baud = 0;        // 0: unpaced
  double noise = 0;         // probability that a byte is damaged
  uint64_t seed = 1;
  bool library = true;
  bool longPackets = false;
  kermit::Parity parity = kermit::Parity::None;  // software parity on the line
  double startDelaySeconds = 1;
  std::vector<std::string> command;  // after "--"
};

// False with a message for a command line that does not make sense.
[[nodiscard]] bool ParseVexsimOptions(const std::vector<std::string>& args, VexsimOptions& opt,
                        std::string& error);

extern const char* const kVexsimUsage;

}  // namespace jov::sim
