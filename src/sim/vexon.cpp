#include "sim/vexon.h"

#include <string>

#include "kermit/packet.h"

namespace jov::sim {
namespace {

// With parity the engine sets the eighth bit of what it sends, strips it
// from what it receives, and asks for eighth-bit prefixing.
kermit::Settings ServerSettings(const VexonOptions& options) {
  kermit::Settings s;
  s.blockCheck = 3;
  s.parity = options.parity;
  if (options.longPackets) {
    s.maxPacketLength = 4000;
    s.windowSize = 16;
  }
  return s;
}

// As a client after {START} the calculator keeps trying for a while: the
// user on the PC side may take time to start the receiving end.
kermit::Settings ClientSettings(kermit::Settings s) {
  s.retryLimit = 60;
  return s;
}

}  // namespace

Vexon::Vexon(Calculator& calc, const VexonOptions& options, CalcHost::TraceFn trace,
             uint64_t nowMs)
    : calc_(calc),
      options_(options),
      trace_(trace),
      host_(calc, trace),
      serverSettings_(ServerSettings(options)),
      clientSettings_(ClientSettings(serverSettings_)),
      engine_(serverSettings_, host_) {
  StartServer(nowMs);
}

void Vexon::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

void Vexon::StartServer(uint64_t nowMs, CalcHost::Receiving receiving) {
  host_.SetReceiving(receiving);
  // Only ever called between operations, when neither can be Busy.
  (void)engine_.SetSettings(serverSettings_);
  (void)engine_.StartServer(nowMs);
  state_ = State::Server;
  Trace(receiving == CalcHost::Receiving::Restore ? "receiving user memory" : "server mode");
}

void Vexon::Receive(std::span<const uint8_t> bytes, uint64_t nowMs) {
  if (state_ == State::Client) KeepLastPacket(bytes);
  // Out of server mode the calculator does not listen.
  if (state_ != State::WaitingForUser) engine_.Receive(bytes, nowMs);
  if (state_ == State::Client && host_.TakeExchangeBegun()) GiveUpArchive(nowMs);
  Advance(nowMs);
}

void Vexon::KeepLastPacket(std::span<const uint8_t> bytes) {
  size_t from = bytes.size();
  while (from > 0 && (bytes[from - 1] & 0x7F) != kermit::kMark) --from;
  if (from > 0) clientInput_.clear();
  const size_t start = from > 0 ? from - 1 : 0;
  clientInput_.insert(clientInput_.end(), bytes.begin() + static_cast<long>(start), bytes.end());
  if (clientInput_.size() > kermit::kMaxWireLength) clientInput_.clear();
}

// The other side talks to the calculator as to a server (the user declined
// the back-up, and the next script has begun): nobody receives the archive.
// The simulated user stops the send at once and puts the calculator back
// into server mode, which answers the packet that has just come.
void Vexon::GiveUpArchive(uint64_t nowMs) {
  // The E packet ending the send is dropped with everything not yet on the
  // line: it would end the next script's exchange.
  (void)engine_.Cancel("", nowMs);
  engine_.ConsumeOutput(engine_.Output().size());
  Trace("{START} transfer given up, nothing more sent: the other side is not receiving");
  StartServer(nowMs);
  std::vector<uint8_t> packet = std::move(clientInput_);
  clientInput_.clear();
  engine_.Receive(packet, nowMs);
}

void Vexon::PressStart(uint64_t nowMs) {
  if (state_ != State::WaitingForUser) return;
  userAt_ = nowMs;
  Advance(nowMs);
}

void Vexon::Poll(uint64_t nowMs) {
  if (state_ != State::WaitingForUser) engine_.Poll(nowMs);
  Advance(nowMs);
}

uint64_t Vexon::NextDeadline() const {
  return state_ == State::WaitingForUser ? userAt_ : engine_.NextDeadline();
}

void Vexon::Advance(uint64_t nowMs) {
  if (state_ == State::Server && !engine_.Active()) {
    const kermit::Outcome& out = engine_.outcome();
    if (out.serverEnd == 0) {
      Trace("server stopped: " + out.message);
      StartServer(nowMs);
      return;
    }
    Trace("server mode ended");
    state_ = State::WaitingForUser;
    userAt_ = nowMs + options_.startDelayMs;
    return;
  }
  if (state_ == State::WaitingForUser && nowMs >= userAt_) {
    StartAction action = calc_.startAction;
    calc_.startAction = StartAction::None;
    if (action == StartAction::None) {
      StartServer(nowMs);
      return;
    }
    if (action == StartAction::ReceiveRestore) {
      // Receiving as a server does it: the sender's block check is taken
      // up whatever it is, and the calculator is back in server mode as
      // soon as the file is in.
      Trace("{START}");
      StartServer(nowMs, CalcHost::Receiving::Restore);
      return;
    }
    Trace("{START}: sending the archive of user memory");
    // Out of server mode the engine is idle: neither can be Busy.
    (void)engine_.SetSettings(clientSettings_);
    state_ = State::Client;
    clientInput_.clear();
    (void)host_.TakeExchangeBegun();  // what the server saw before does not count
    host_.PrepareArchive();
    (void)engine_.StartSend("VEXON.MEM", nowMs);
    return;
  }
  if (state_ == State::Client && !engine_.Active()) {
    const kermit::Outcome& out = engine_.outcome();
    Trace(out.status == kermit::Status::Ok ? "{START} transfer done"
                                           : "{START} transfer failed: " + out.message);
    StartServer(nowMs);
  }
}

}  // namespace jov::sim
