#pragma once
// A Kermit client joined in memory to a simulated Vexon, on a virtual
// clock: what a transfer script does, one command at a time.

#include <string>
#include <vector>

#include "kermit/engine.h"
#include "sim/calculator.h"
#include "sim/vexon.h"

namespace jov::sim::testing {

class ClientLink : public kermit::Host {
 public:
  explicit ClientLink(Calculator& calc, uint8_t blockCheck = 3);
  ClientLink(Calculator& calc, const kermit::Settings& client, const VexonOptions& vexon);

  struct Result {
    kermit::Status status = kermit::Status::Ok;
    std::string message;  // the E packet's text on PeerError
    std::string text;     // the reply, or the file received
  };

  Result Host(const std::string& command);        // remote host
  Result Send(const std::string& content, const std::string& asName);
  Result Get(const std::string& name);
  Result ReceiveFile();                           // receive (after {START})
  Result Finish();
  // Lets virtual time pass (the simulated user's delay).
  void Wait(uint64_t ms);
  void PressStart() { vexon_.PressStart(now_); }

  Vexon& Peer() { return vexon_; }
  // Every byte the calculator has put on the line, as it went.
  const std::vector<uint8_t>& CalculatorBytes() const { return calculatorBytes_; }
  const kermit::Progress& Progress() const { return engine_.progress(); }

  kermit::Status OpenSink(kermit::SinkKind kind, std::string_view name, std::string& error) override;
  kermit::Status WriteSink(std::span<const uint8_t> data, std::string& error) override;
  kermit::Status CloseSink(bool complete, std::string& error) override;
  kermit::Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string& error) override;

 private:
  Result Run(kermit::Status started);

  uint64_t now_ = 1000;
  Vexon vexon_;
  kermit::Engine engine_;
  std::string sink_;
  std::vector<uint8_t> calculatorBytes_;
  std::string source_;
  size_t sourcePos_ = 0;
};

// Runs each line of a transfer script's calculator side ("remote host ..."
// lines as host commands, "send FILE NAME" with FILE from data/xfu) and
// returns the first failure's message, or an empty string.
std::string RunRemoteLines(ClientLink& link, const std::vector<std::string>& lines);

// The text of a file shipped in data/xfu.
std::string XfuText(const std::string& file);

}  // namespace jov::sim::testing
