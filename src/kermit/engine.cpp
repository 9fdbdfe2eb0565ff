// The engine's public face, packet output with parity and send pause, the
// framing of received bytes and the timers.

#include <algorithm>

#include "kermit/engine_state.h"

namespace jov::kermit {

namespace {

// Works on the low seven bits, so eighth-bit data must already be prefixed. 'A' (0x41) has two one
// bits: even parity leaves it at 0x41, odd makes it 0xC1.
uint8_t WithParity(uint8_t c, Parity parity) {
  if (parity == Parity::None) return c;
  c &= 0x7F;
  switch (parity) {
    case Parity::None:
    case Parity::Space: return c;
    case Parity::Mark: return c | 0x80;
    case Parity::Even:
    case Parity::Odd: {
      const bool oddOnes = __builtin_popcount(c) & 1;
      const bool setBit = parity == Parity::Even ? oddOnes : !oddOnes;
      return setBit ? (c | 0x80) : c;
    }
  }
  return c;
}

}  // namespace

// ---- Host defaults: a host that does not serve refuses politely. ----

Status Host::OpenSource(std::string_view, std::string& error) {
  // A host that does not override these calls refuses with a text.
  error = "Cannot send files";
  return Status::Refused;
}

Status Host::HostCommand(std::string_view, std::string&, std::string& error) {
  error = "Unimplemented server command";
  return Status::Refused;
}

Status Host::GenericCommand(uint8_t, std::span<const std::string>, std::string&, std::string& error) {
  error = "Unimplemented server command";
  return Status::Refused;
}

void Host::Note(const Event&) {}

// ---- Engine ----

Engine::Engine(const Settings& settings, Host& host) : state_(std::make_unique<State>(settings, host)) {
  state_->ResetNegotiation();
}

Engine::~Engine() = default;

// A view into the engine's own buffer. The caller writes from it, then reports the number of bytes
// written to ConsumeOutput; any call that adds or removes output can make an older view invalid.
std::span<const uint8_t> Engine::Output() const { return state_->output; }
bool Engine::Active() const { return state_->active; }
const Outcome& Engine::outcome() const { return state_->outcome; }
const Progress& Engine::progress() const { return state_->progress; }
const Settings& Engine::settings() const { return state_->settings; }

void Engine::ConsumeOutput(size_t count) {
  auto& out = state_->output;
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(count, out.size())));
}

Status Engine::SetSettings(const Settings& settings) {
  // Check type, lengths and parity must not change under a running operation, so new settings wait
  // until it is over.
  if (state_->active) return Status::Busy;
  if (settings.blockCheck < 1 || settings.blockCheck > 3) return Status::BadArgument;
  state_->settings = settings;
  state_->ResetNegotiation();
  return Status::Ok;
}

Status Engine::StartSend(std::string_view asName, uint64_t nowMs) {
  if (asName.empty()) return Status::BadArgument;
  Status s = state_->Begin(State::Role::Sender, nowMs);
  if (s != Status::Ok) return s;
  state_->sendName.assign(asName);
  // The caller has already opened the source. Setting this hands it to the engine, and
  // CloseSinkAndSource will close it however the transfer ends. It comes after Begin, which clears
  // the flag.
  state_->sourceOpen = true;
  state_->StartSending(State::Source::File, 'S', nowMs);
  return Status::Ok;
}

Status Engine::StartGet(std::string_view remoteName, uint64_t nowMs) {
  if (remoteName.empty()) return Status::BadArgument;
  Status s = state_->Begin(State::Role::Command, nowMs);
  if (s != Status::Ok) return s;
  state_->StartCommand('R', std::span(reinterpret_cast<const uint8_t*>(remoteName.data()), remoteName.size()),
                       nowMs);
  // StartCommand can already have ended the operation; then active is false and the outcome holds
  // the reason.
  return state_->active ? Status::Ok : state_->outcome.status;
}

Status Engine::StartReceive(uint64_t nowMs) {
  Status s = state_->Begin(State::Role::Receiver, nowMs);
  if (s != Status::Ok) return s;
  state_->StartReceiving(0, nowMs);
  // Set after Begin, which clears it. While it holds, HandleFrame sends no NAK for a frame it
  // cannot read.
  state_->initialWait = true;
  return Status::Ok;
}

Status Engine::StartHostCommand(std::string_view command, uint64_t nowMs) {
  Status s = state_->Begin(State::Role::Command, nowMs);
  if (s != Status::Ok) return s;
  state_->StartCommand('C', std::span(reinterpret_cast<const uint8_t*>(command.data()), command.size()), nowMs);
  return state_->active ? Status::Ok : state_->outcome.status;
}

Status Engine::StartGeneric(uint8_t kind, std::span<const std::string> args, uint64_t nowMs) {
  // The data is the kind byte, then each argument behind one character for its length: "ab" goes
  // out as '"' (2 + 32) and "ab". One character can tell lengths up to 94 only. The check comes
  // before Begin, so a bad argument leaves the engine idle.
  std::vector<uint8_t> data{kind};
  for (const std::string& a : args) {
    if (a.size() > 94) return Status::BadArgument;
    data.push_back(ToChar(static_cast<uint32_t>(a.size())));
    data.insert(data.end(), a.begin(), a.end());
  }
  Status s = state_->Begin(State::Role::Command, nowMs);
  if (s != Status::Ok) return s;
  state_->StartCommand('G', data, nowMs);
  return state_->active ? Status::Ok : state_->outcome.status;
}

Status Engine::StartServer(uint64_t nowMs) {
  Status s = state_->Begin(State::Role::Server, nowMs);
  if (s != Status::Ok) return s;
  state_->progress.phase = Phase::ServerIdle;
  return Status::Ok;
}

Status Engine::Cancel(std::string_view message, uint64_t nowMs) {
  if (!state_->active) return Status::Busy;
  // Makes Abort take the Finish path. Otherwise cancelling a transfer inside a server would end
  // that transfer but leave the server running.
  state_->inServer = false;
  state_->Abort(Status::Interrupted, message, nowMs);
  return Status::Ok;
}

void Engine::Receive(std::span<const uint8_t> bytes, uint64_t nowMs) { state_->ReceiveBytes(bytes, nowMs); }
void Engine::Poll(uint64_t nowMs) { state_->Poll(nowMs); }
uint64_t Engine::NextDeadline() const { return state_->NextDeadline(); }

// ---- State: operation life ----

Status Engine::State::Begin(Role r, uint64_t now) {
  // Clears what the last operation left, but only after the Busy test, so a running one is not
  // disturbed. output and paused are kept: a final packet of the former operation may still be
  // waiting there.
  if (active) return Status::Busy;
  role = r;
  active = true;
  inServer = false;
  outcome = Outcome{};
  progress = Progress{};
  framer.Reset();
  ResetNegotiation();
  for (Slot& s : slots) s = Slot{};
  for (Held& h : held) h.used = h.naked = false;
  windowLow = nextSeq = 0;
  receiveRetries = 0;
  // UINT64_MAX means no deadline, both here and in NextDeadline.
  receiveDeadline = UINT64_MAX;
  initialWait = false;
  initAck.clear();
  sendName.clear();
  replyText.clear();
  textPos = 0;
  sourceOpen = sinkOpen = false;
  sourceAtEnd = discardFile = false;
  readBuffer.clear();
  readPos = 0;
  commandType = pendingCommand = 0;
  commandData.clear();
  initAnswer.clear();
  // Taking the later time keeps the send pause in force across operations.
  lastRelease = std::max(lastRelease, now);
  return Status::Ok;
}

void Engine::State::CloseSinkAndSource() {
  std::string ignored;
  if (sinkOpen) {
    // The flags are cleared before the host is called, so a second pass does not close anything
    // twice.
    sinkOpen = false;
    // Abandoning the sink: the transfer's own failure is what gets reported.
    (void)host.CloseSink(false, ignored);
  }
  if (sourceOpen) {
    sourceOpen = false;
    host.CloseSource();
  }
}

// Ends the whole operation. Bytes already in output or paused remain, so the caller still has to
// send them after Active turns false.
void Engine::State::Finish(Status status, std::string_view message) {
  CloseSinkAndSource();
  active = false;
  role = Role::None;
  outcome.status = status;
  outcome.message.assign(message);
  progress.phase = Phase::Done;
  receiveDeadline = UINT64_MAX;
}

// Ends one transfer inside a server. Unlike Finish it leaves active set and returns to the Server
// role, ready for the next command.
void Engine::State::EndTransfer() {
  CloseSinkAndSource();
  role = Role::Server;
  inServer = false;
  ResetNegotiation();
  for (Slot& s : slots) s = Slot{};
  for (Held& h : held) h.used = h.naked = false;
  receiveDeadline = UINT64_MAX;
  initialWait = false;
  progress.phase = Phase::ServerIdle;
}

void Engine::State::Abort(Status status, std::string_view message, uint64_t now) {
  // A receiver reports the error on the packet it is waiting for, the other roles on the next
  // number they would send.
  const uint8_t seq = role == Role::Receiver ? windowLow : nextSeq;
  std::string_view shown = message.substr(0, std::min<size_t>(message.size(), sendCapacity));
  // Sent before the state is reset, because the reset also drops the check and quoting this packet
  // must use. Prefixes take room, so the peer may get less of the text than the cut above allows;
  // the local outcome keeps all of it.
  ReplyText(seq, 'E', shown, now);
  if (inServer) {
    host.Note({Host::Event::TransferFailed, nullptr, message});
    EndTransfer();
  } else {
    Finish(status, message);
  }
}

// ---- State: output ----

void Engine::State::Emit(uint8_t seq, uint8_t type, std::span<const uint8_t> data, uint8_t check, uint64_t now,
                         std::vector<uint8_t>* keep) {
  Packet p;
  // Sequence numbers have six bits: 64 becomes 0.
  p.seq = seq & 63;
  p.type = type;
  p.data.assign(data.begin(), data.end());
  WireFormat format = wire;
  format.checkType = check;
  std::vector<uint8_t> bytes;
  if (EncodePacket(p, format, bytes) != Status::Ok) return;  // lengths are bounded by sendCapacity
  ++progress.packetsSent;
  host.Note({Host::Event::PacketSent, &p, {}});
  // Copied before Release takes the bytes away, and without parity, which Release adds.
  if (keep) *keep = bytes;
  Release(std::move(bytes), now);
}

// Replies are not kept for sending again. Outside the Server role the agreed check is used once
// negotiation is done, and type 1 until then.
void Engine::State::Reply(uint8_t seq, uint8_t type, std::span<const uint8_t> data, uint64_t now) {
  // A server between transfers answers in the check its client used.
  Emit(seq, type, data, role == Role::Server ? arrivedCheck : negotiated ? checkType : 1, now, nullptr);
}

void Engine::State::ReplyText(uint8_t seq, uint8_t type, std::string_view textToSend, uint64_t now) {
  size_t used = 0;
  Reply(seq, type, EncodeText(textToSend, sendQuoting, sendCapacity, used), now);
}

void Engine::State::Release(std::vector<uint8_t> bytes, uint64_t now) {
  // Parity goes on last, after the check was computed; ReceiveBytes strips it first for the same
  // reason.
  for (uint8_t& b : bytes) b = WithParity(b, settings.parity);
  // Even without a pause, bytes must queue behind packets that are still waiting, or they would
  // overtake them.
  if (settings.sendPauseMs == 0 && paused.empty()) {
    output.insert(output.end(), bytes.begin(), bytes.end());
    return;
  }
  paused.push_back(std::move(bytes));
  // Only the first waiting packet sets the time; FlushPaused moves it on for those behind. With a
  // pause of 20 and the last release at 100, a packet queued at 110 is due at 130.
  if (paused.size() == 1) pauseUntil = std::max(now, lastRelease) + settings.sendPauseMs;
  FlushPaused(now);
}

void Engine::State::FlushPaused(uint64_t now) {
  // Releases all that is due, perhaps several packets in one call. With a pause of 20, pauseUntil
  // at 120 and two packets waiting, a call at 145 releases both, due at 120 and 140. lastRelease
  // takes the planned time, not now, so late calls do not stretch the spacing.
  while (!paused.empty() && now >= pauseUntil) {
    output.insert(output.end(), paused.front().begin(), paused.front().end());
    paused.erase(paused.begin());
    lastRelease = pauseUntil;
    pauseUntil += settings.sendPauseMs;
  }
}

uint8_t Engine::State::Timeout() const { return settings.timeoutSeconds ? settings.timeoutSeconds : 1; }

uint16_t Engine::State::RetryLimit() const {
  // Until the first readable packet of the operation the smaller of the two limits applies, so a
  // silent line can be given up sooner.
  if (progress.packetsReceived > 0) return settings.retryLimit;
  return std::min(settings.retryLimit, settings.retryLimitUnanswered);
}

void Engine::State::NoteRetry() {
  ++progress.retries;
  host.Note({Host::Event::Retry, nullptr, {}});
}

std::vector<uint8_t> Engine::State::EncodeText(std::string_view textToSend, const Quoting& q, size_t capacity,
                                               size_t& used) const {
  std::vector<uint8_t> out;
  // used tells how many bytes of the text went in; the rest did not fit within capacity.
  used = EncodeData(std::span(reinterpret_cast<const uint8_t*>(textToSend.data()), textToSend.size()), q, capacity,
                    out);
  return out;
}

Status Engine::State::DecodeText(const Packet& p, std::string& out) const {
  std::vector<uint8_t> bytes;
  Status s = DecodeData(p.data, receiveQuoting, bytes);
  // Assigned even when decoding failed, so a damaged text is available up to the fault.
  // HandleFrame relies on this for error messages.
  out.assign(bytes.begin(), bytes.end());
  return s;
}

// ---- State: input ----

void Engine::State::ReceiveBytes(std::span<const uint8_t> bytes, uint64_t now) {
  FlushPaused(now);
  for (uint8_t b : bytes) {
    // Tested for each byte, because a frame can end the operation; the bytes after it are dropped.
    if (!active) return;
    if (settings.parity != Parity::None) b &= 0x7F;
    if (framer.Feed(b)) {
      // A copy, so nothing done to the framer while the packet is handled can change the bytes
      // being read.
      std::vector<uint8_t> frame(framer.frame().begin(), framer.frame().end());
      HandleFrame(frame, now);
    }
  }
}

// Decodes with the check in force first, then with check 1 for the packet types allowed to use it,
// then with types 1 to 3 where any check is taken. What still fails is not counted or passed on.
void Engine::State::HandleFrame(std::span<const uint8_t> frame, uint64_t now) {
  Packet p;
  const uint8_t check = negotiated ? checkType : 1;
  uint8_t decodedWith = check;
  Status s = DecodePacket(frame, check, p);
  // A Send-Init or I sent again (our answer was lost) always has check 1,
  // and so has an E from a side that gave up before our answer to its
  // Send-Init told it the check agreed on, or its NAK asking for the
  // Send-Init again; between transfers (a server waiting, a client waiting
  // for the answer to its command) any check the other side chose is taken.
  const auto sendInitNak = [&] {
    return p.type == 'N' && p.seq == 0 && role == Role::Sender && progress.phase == Phase::SendFile;
  };
  if (s != Status::Ok && check != 1 && DecodePacket(frame, 1, p) == Status::Ok &&
      (p.type == 'S' || p.type == 'I' || p.type == 'E' || sendInitNak())) {
    s = Status::Ok;
    decodedWith = 1;
  }
  // A checked command and its answer come in the agreed check only.
  const bool anyCheck = (role == Role::Server || role == Role::Command) && !checkedCommands;
  for (uint8_t c = 1; c <= 3 && s != Status::Ok && anyCheck; ++c) {
    s = DecodePacket(frame, c, p);
    decodedWith = c;
  }
  if (s != Status::Ok) {
    // The receiver asks for the packet again; a sender waits for its timer.
    if (role == Role::Receiver && !initialWait) Nak(windowLow, now);
    return;
  }
  // Reply uses this in the Server role, so it must be set before the packet is handled.
  arrivedCheck = decodedWith;
  ++progress.packetsReceived;
  host.Note({Host::Event::PacketReceived, &p, {}});
  // An E answering our I only means the server does without it.
  if (p.type == 'E' && role != Role::Server && !(role == Role::Command && commandType == 'I')) {
    std::string message;
    // The peer's message is shown as far as it decodes.
    (void)DecodeText(p, message);
    // An error from the peer ends only the transfer when we are a server, and the whole operation
    // otherwise. It is not answered.
    if (inServer) {
      host.Note({Host::Event::TransferFailed, nullptr, message});
      EndTransfer();
    } else {
      Finish(Status::PeerError, message);
    }
    return;
  }
  switch (role) {
    case Role::Sender: SenderPacket(p, now); break;
    case Role::Receiver: ReceiverPacket(p, now); break;
    case Role::Command: CommandPacket(p, now); break;
    case Role::Server: ServerPacket(p, now); break;
    case Role::None: break;
  }
}

// ---- State: timers ----

void Engine::State::Poll(uint64_t now) {
  // Comes before the test of active, because the last packet of a finished operation may still be
  // waiting for its pause.
  FlushPaused(now);
  if (!active) return;
  if (role == Role::Sender || role == Role::Command) {
    SenderTimeout(now);
  } else if (role == Role::Receiver && now >= receiveDeadline) {
    ReceiverTimeout(now);
  }
}

uint64_t Engine::State::NextDeadline() const {
  // Counts for an idle engine too, so the caller wakes up to release that last packet.
  uint64_t next = paused.empty() ? UINT64_MAX : pauseUntil;
  if (!active) return next;
  if (role == Role::Sender || role == Role::Command) {
    // Sequence numbers wrap at 64: from windowLow 62 to nextSeq 1 the walk visits 62, 63 and 0.
    // Equal ends mean that nothing is outstanding.
    for (uint8_t seq = windowLow; seq != nextSeq; seq = (seq + 1) & 63) {
      if (slots[seq].acked) continue;
      next = std::min(next, slots[seq].sentAt + TimeoutMs());  // the oldest: see SenderTimeout
      break;
    }
  } else if (role == Role::Receiver) {
    next = std::min(next, receiveDeadline);
  }
  return next;
}

}  // namespace jov::kermit
