#pragma once
// Runs one engine operation over the serial line: writes what the engine
// produces, feeds it what arrives and the time, and watches for the user's
// interrupt (Ctrl+C, Q or Enter on the terminal, SIGINT, or a cancel request
// of the program that runs us) and for the line
// hanging up.

#include <cstdint>

#include "jovkerm/serial_port.h"
#include "kermit/engine.h"

namespace jov::jovkerm {

enum class RunEnd : uint8_t {
  Done,         // the operation ended; the engine's outcome says how
  Interrupted,  // the user interrupted; an E packet told the other side
  PortClosed,   // the line hung up or the device went away
};

class LineDriver {
 public:
  explicit LineDriver(SerialPort& port) : port_(port) {}
  RunEnd Run(kermit::Engine& engine);

 private:
  // Writes what the engine has; false when the line is gone.
  bool Flush(kermit::Engine& engine);
  SerialPort& port_;
};

}  // namespace jov::jovkerm
