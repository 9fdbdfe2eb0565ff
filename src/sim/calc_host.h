#pragma once
// The calculator's side of Kermit: what the engine asks of a Vexon in
// server mode (files sent to it, gets, host commands) and of one that the
// simulated user's {START} has made send its archive or receive a restore.

#include <functional>
#include <string>

#include "kermit/engine.h"
#include "sim/calculator.h"

namespace jov::sim {

class CalcHost : public kermit::Host {
 public:
  // What a file arriving is for.
  enum class Receiving { Variable, Restore };

  using TraceFn = std::function<void(const std::string&)>;

  explicit CalcHost(Calculator& calc, TraceFn trace = {});

  void SetReceiving(Receiving r) { receiving_ = r; }
  // The archive of user memory as the source of the next send.
  void PrepareArchive();

  [[nodiscard]] kermit::Status OpenSink(kermit::SinkKind kind, std::string_view name, std::string& error) override;
  [[nodiscard]] kermit::Status WriteSink(std::span<const uint8_t> data, std::string& error) override;
  [[nodiscard]] kermit::Status CloseSink(bool complete, std::string& error) override;
  [[nodiscard]] kermit::Status OpenSource(std::string_view name, std::string& error) override;
  [[nodiscard]] kermit::Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string& error) override;
  void CloseSource() override;
  [[nodiscard]] kermit::Status HostCommand(std::string_view command, std::string& reply,
                             std::string& error) override;
  void Note(const Event& event) override;
  // True once a packet that begins an exchange (S, I, R, C, G, K) has come
  // in since the last call: while the archive goes out, the other side is
  // then not receiving it.
  bool TakeExchangeBegun();

  // The text of a variable as "get" sends it: the transfer header and the
  // readable layout, or the binary image with flag -35 set.
  std::string VariableFile(const Object& value) const;

 private:
  [[nodiscard]] kermit::Status Refuse(CalcError e, std::string& error);
  void GiveUpRestore();
  [[nodiscard]] kermit::Status StoreFile(std::string& error);
  [[nodiscard]] kermit::Status RestoreFile(std::string& error);
  void Trace(const std::string& line) const;

  Calculator& calc_;
  TraceFn trace_;
  Receiving receiving_ = Receiving::Variable;
  std::string sinkName_;
  std::string sink_;
  bool sinkOpen_ = false;
  bool exchangeBegun_ = false;
  std::string source_;
  size_t sourcePos_ = 0;
};

}  // namespace jov::sim
