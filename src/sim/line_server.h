#pragma once
// Serves the calculator on the master side of the pseudo-terminal until
// told to stop: pacing both directions like a serial line of a given baud
// rate, damaging bytes for reliability tests, and tracing what happens.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "sim/line_pacer.h"
#include "sim/pseudo_terminal.h"
#include "sim/vexon.h"

namespace jov::sim {

struct LineOptions {
  uint32_t baud = 0;  // 0: unpaced
  double noise = 0;
  uint64_t seed = 1;
};

class LineServer {
 public:
  LineServer(const PseudoTerminal& pty, Calculator& calc, const VexonOptions& vexon, const LineOptions& line,
             std::FILE* log);

  // Serves until a byte arrives on stopFd (the signal pipe). Returns the
  // byte read from stopFd.
  int Run(int stopFd);
  // The simulated user's {START}, pressed now.
  void PressStart() { vexon_.PressStart(NowMs()); }

 private:
  uint64_t NowMs() const;
  void Trace(const std::string& text);
  void Damage(std::vector<uint8_t>& bytes);
  void ReadLine(uint64_t now);
  void WriteLine(uint64_t now);

  const PseudoTerminal& pty_;
  int fd_;
  std::FILE* log_;
  LineOptions line_;
  std::mt19937_64 random_;
  uint64_t startMs_;
  Vexon vexon_;
  std::vector<uint8_t> out_;
  // Both directions take the line's time: the client's writes wait in the
  // line's buffer, and are read only as fast as the line would carry them.
  LinePacer sendPace_;
  LinePacer receivePace_;
};

}  // namespace jov::sim
