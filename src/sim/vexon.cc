#include "sim/vexon.h"

#include <string>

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

// The engine is idle whenever the calculator starts it, and the settings
// are its own fixed ones: the engine has nothing to refuse.
void Vexon::StartServer(uint64_t now_ms, CalcHost::Receiving receiving) {
  host_.SetReceiving(receiving);
  (void)engine_.SetSettings(server_settings_);
  (void)engine_.StartServer(now_ms);
  state_ = State::Server;
  Trace(receiving == CalcHost::Receiving::Restore ? "receiving user memory" : "server mode");
}

void Vexon::Receive(std::span<const uint8_t> bytes, uint64_t now_ms) {
  // Out of server mode the calculator does not listen.
  if (state_ != State::WaitingForUser) engine_.Receive(bytes, now_ms);
  Advance(now_ms);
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
    (void)engine_.SetSettings(client_settings_);  // idle, as in StartServer
    state_ = State::Client;
    host_.PrepareArchive();
    (void)engine_.StartSend("VEXON.MEM", now_ms);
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
