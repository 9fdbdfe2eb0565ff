#pragma once
// A Vexon on its serial line, without the line itself: the Kermit server,
// the end of server mode, the simulated user's {START} (send the archive
// or receive a restore) and the return to server mode. Bytes and time in,
// bytes out.

#include <cstdint>
#include <span>
#include <vector>

#include "kermit/engine.h"
#include "sim/calc_host.h"
#include "sim/calculator.h"

namespace jov::sim {

struct VexonOptions {
  uint64_t startDelayMs = 1000;  // from the end of server mode to {START}
  bool longPackets = false;       // negotiate long packets and sliding windows
  kermit::Parity parity = kermit::Parity::None;
};

class Vexon {
 public:
  // Server: in server mode (also while receiving a restore after {START});
  // WaitingForUser: server mode has ended, {START} comes after the delay;
  // Client: sending the archive of user memory after {START}.
  enum class State { Server, WaitingForUser, Client };

  Vexon(Calculator& calc, const VexonOptions& options, CalcHost::TraceFn trace, uint64_t nowMs);

  void Receive(std::span<const uint8_t> bytes, uint64_t nowMs);
  void Poll(uint64_t nowMs);
  uint64_t NextDeadline() const;
  std::span<const uint8_t> Output() const { return engine_.Output(); }
  void ConsumeOutput(size_t n) { engine_.ConsumeOutput(n); }

  State CurrentState() const { return state_; }
  // The simulated user presses {START} now, when the calculator waits for
  // it; at any other time the key does nothing.
  void PressStart(uint64_t nowMs);

 private:
  void Advance(uint64_t nowMs);
  // Keeps what came in since the last packet's mark while the archive goes out.
  void KeepLastPacket(std::span<const uint8_t> bytes);
  void GiveUpArchive(uint64_t nowMs);
  void StartServer(uint64_t nowMs,
                   CalcHost::Receiving receiving = CalcHost::Receiving::Variable);
  void Trace(const std::string& line) const;

  Calculator& calc_;
  VexonOptions options_;
  CalcHost::TraceFn trace_;
  CalcHost host_;
  kermit::Settings serverSettings_;
  kermit::Settings clientSettings_;
  kermit::Engine engine_;
  State state_ = State::Server;
  uint64_t userAt_ = 0;
  std::vector<uint8_t> clientInput_;
};

}  // namespace jov::sim
