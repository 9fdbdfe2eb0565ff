#pragma once
// The command line of vexsim.

#include <cstdint>
#include <string>
#include <vector>

#include "kermit/engine.h"

namespace jov::sim {

struct VexsimOptions {
  std::string memory_file;  // --memory: loaded at start, saved at the end
  std::string dump_file;    // --dump: print a saved memory and stop
  std::string link_path;    // --link: serve until SIGINT or SIGTERM
  std::string log_file;     // --log
  uint32_t baud = 0;        // 0: unpaced
  double noise = 0;         // probability that a byte is damaged
  uint64_t seed = 1;
  bool library = true;
  bool long_packets = false;
  kermit::Parity parity = kermit::Parity::None;  // software parity on the line
  double start_delay_s = 1;
  std::vector<std::string> command;  // after "--"
};

// False with a message for a command line that does not make sense.
bool ParseVexsimOptions(const std::vector<std::string>& args, VexsimOptions& opt,
                        std::string& error);

extern const char* const kVexsimUsage;

}  // namespace jov::sim
