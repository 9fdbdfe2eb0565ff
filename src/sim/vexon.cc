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
  if (options.long_packets) {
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
             uint64_t now_ms)
    : calc_(calc),
      options_(options),
      trace_(trace),
      host_(calc, trace),
      server_settings_(ServerSettings(options)),
      client_settings_(ClientSettings(server_settings_)),
      engine_(server_settings_, host_) {
  StartServer(now_ms);
}

void Vexon::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

void Vexon::StartServer(uint64_t now_ms, CalcHost::Receiving receiving) {
  host_.SetReceiving(receiving);
  engine_.SetSettings(server_settings_);
  engine_.StartServer(now_ms);
  state_ = State::Server;
  Trace(receiving == CalcHost::Receiving::Restore ? "receiving user memory" : "server mode");
}

void Vexon::Receive(std::span<const uint8_t> bytes, uint64_t now_ms) {
  if (state_ == State::Client) KeepLastPacket(bytes);
  // Out of server mode the calculator does not listen.
  if (state_ != State::WaitingForUser) engine_.Receive(bytes, now_ms);
  if (state_ == State::Client && host_.TakeExchangeBegun()) GiveUpArchive(now_ms);
  Advance(now_ms);
}

void Vexon::KeepLastPacket(std::span<const uint8_t> bytes) {
  size_t from = bytes.size();
  while (from > 0 && (bytes[from - 1] & 0x7F) != kermit::kMark) --from;
  if (from > 0) client_input_.clear();
  const size_t start = from > 0 ? from - 1 : 0;
  client_input_.insert(client_input_.end(), bytes.begin() + static_cast<long>(start), bytes.end());
  if (client_input_.size() > kermit::kMaxWireLength) client_input_.clear();
}

// The other side talks to the calculator as to a server (the user declined
// the back-up, and the next script has begun): nobody receives the archive.
// The simulated user stops the send at once and puts the calculator back
// into server mode, which answers the packet that has just come.
void Vexon::GiveUpArchive(uint64_t now_ms) {
  // The E packet ending the send is dropped with everything not yet on the
  // line: it would end the next script's exchange.
  (void)engine_.Cancel("", now_ms);
  engine_.ConsumeOutput(engine_.Output().size());
  Trace("{START} transfer given up, nothing more sent: the other side is not receiving");
  StartServer(now_ms);
  std::vector<uint8_t> packet = std::move(client_input_);
  client_input_.clear();
  engine_.Receive(packet, now_ms);
}

void Vexon::Poll(uint64_t now_ms) {
  if (state_ != State::WaitingForUser) engine_.Poll(now_ms);
  Advance(now_ms);
}

uint64_t Vexon::NextDeadline() const {
  return state_ == State::WaitingForUser ? user_at_ : engine_.NextDeadline();
}

void Vexon::Advance(uint64_t now_ms) {
  if (state_ == State::Server && !engine_.Active()) {
    const kermit::Outcome& out = engine_.outcome();
    if (out.serverEnd == 0) {
      Trace("server stopped: " + out.message);
      StartServer(now_ms);
      return;
    }
    Trace("server mode ended");
    state_ = State::WaitingForUser;
    user_at_ = now_ms + options_.start_delay_ms;
    return;
  }
  if (state_ == State::WaitingForUser && now_ms >= user_at_) {
    StartAction action = calc_.start_action;
    calc_.start_action = StartAction::None;
    if (action == StartAction::None) {
      StartServer(now_ms);
      return;
    }
    if (action == StartAction::ReceiveRestore) {
      // Receiving as a server does it: the sender's block check is taken
      // up whatever it is, and the calculator is back in server mode as
      // soon as the file is in.
      Trace("{START}");
      StartServer(now_ms, CalcHost::Receiving::Restore);
      return;
    }
    Trace("{START}: sending the archive of user memory");
    engine_.SetSettings(client_settings_);
    state_ = State::Client;
    client_input_.clear();
    (void)host_.TakeExchangeBegun();  // what the server saw before does not count
    host_.PrepareArchive();
    engine_.StartSend("VEXON.MEM", now_ms);
    return;
  }
  if (state_ == State::Client && !engine_.Active()) {
    const kermit::Outcome& out = engine_.outcome();
    Trace(out.status == kermit::Status::Ok ? "{START} transfer done"
                                           : "{START} transfer failed: " + out.message);
    StartServer(now_ms);
  }
}

}  // namespace jov::sim
