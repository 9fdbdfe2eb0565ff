// Sending a file or a text reply: S, F or X, D packets in a sliding window,
// Z and B, each kept until acknowledged and sent again on a NAK or timeout.

#include <algorithm>

#include "kermit/engine_state.h"

namespace jov::kermit {

namespace {
constexpr size_t kReadChunk = 4096;
}

uint8_t Engine::State::OutstandingCount() const { return static_cast<uint8_t>((nextSeq - windowLow) & 63); }

bool Engine::State::Outstanding(uint8_t seq) const {
  return static_cast<uint8_t>((seq - windowLow) & 63) < OutstandingCount();
}

void Engine::State::StartSending(Source s, uint8_t initType, uint64_t now) {
  ResetNegotiation();
  role = Role::Sender;
  source = s;
  sourceAtEnd = discardFile = false;
  readBuffer.clear();
  readPos = 0;
  textPos = 0;
  for (Slot& slot : slots) slot = Slot{};
  windowLow = nextSeq = 0;
  progress.phase = Phase::SendInit;
  progress.fileName = sendName;
  progress.fileBytes = 0;
  QueueSlot(initType, OurParams(nullptr), now);
}

void Engine::State::QueueSlot(uint8_t type, std::span<const uint8_t> data, uint64_t now) {
  const uint8_t seq = nextSeq;
  Slot& s = slots[seq];
  s.acked = false;
  s.retries = 0;
  s.sentAt = now;
  s.type = type;
  nextSeq = (nextSeq + 1) & 63;
  Emit(seq, type, data, negotiated ? checkType : 1, now, &s.wire);
}

bool Engine::State::NextData(std::vector<uint8_t>& data, std::string& error) {
  while (data.size() < sendCapacity) {
    if (source == Source::Text) {
      std::string_view rest = std::string_view(replyText).substr(textPos);
      const size_t used = EncodeData(std::span(reinterpret_cast<const uint8_t*>(rest.data()), rest.size()),
                                     sendQuoting, sendCapacity, data);
      textPos += used;
      progress.fileBytes += used;
      if (textPos >= replyText.size()) sourceAtEnd = true;
      break;
    }
    if (readPos >= readBuffer.size()) {
      if (sourceAtEnd) break;
      readBuffer.resize(kReadChunk);
      size_t got = 0;
      if (host.ReadSource(readBuffer, got, error) != Status::Ok) return false;
      readBuffer.resize(std::min(got, kReadChunk));
      readPos = 0;
      if (readBuffer.empty()) {
        sourceAtEnd = true;
        break;
      }
    }
    const size_t used = EncodeData(std::span(readBuffer).subspan(readPos), sendQuoting, sendCapacity, data);
    readPos += used;
    progress.fileBytes += used;
    if (used == 0) break;  // the packet is full
  }
  return true;
}

void Engine::State::FillWindow(uint64_t now) {
  while (active && role == Role::Sender && progress.phase == Phase::SendData && !sourceAtEnd &&
         !discardFile && OutstandingCount() < window) {
    std::vector<uint8_t> data;
    std::string error;
    if (!NextData(data, error)) {
      Abort(Status::Refused, error, now);
      return;
    }
    if (data.empty()) break;
    QueueSlot('D', data, now);
  }
  if (active && role == Role::Sender && progress.phase == Phase::SendData && (sourceAtEnd || discardFile) &&
      OutstandingCount() == 0) {
    progress.phase = Phase::SendEof;
    const uint8_t discard = 'D';
    QueueSlot('Z', discardFile ? std::span(&discard, 1) : std::span<const uint8_t>(), now);
  }
}

void Engine::State::SenderPacket(const Packet& p, uint64_t now) {
  if (p.type == 'Y') {
    SenderAck(p, now);
  } else if (p.type == 'N') {
    SenderNak(p, now);
  } else if (inServer && NewCommand(p)) {
    // The client gave up on this transfer and asks for something new.
    EndTransfer();
    ServerPacket(p, now);
  }
}

// An answer shows the line is moving: the packets still waiting get a fresh
// timer. With a full window on a slow line the last of them is still on its
// way when its own timer would run out.
void Engine::State::RestartTimers(uint64_t now) {
  for (uint8_t seq = windowLow; seq != nextSeq; seq = (seq + 1) & 63) slots[seq].sentAt = now;
}

void Engine::State::SenderAck(const Packet& p, uint64_t now) {
  if (!Outstanding(p.seq)) {
    LateSendInitAnswer(p, now);
    return;  // a duplicate ACK
  }
  Slot& s = slots[p.seq];
  if (s.acked) return;
  // Not an answer to this Send-Init: the timer sends it again.
  if (s.type == 'S' && !CanBeParams(p.data)) return;
  if (s.type == 'S' && !ConfirmedParams(p.data)) {
    ResendSlot(s, now, false);  // the receiver answers it again
    return;
  }
  s.acked = true;
  RestartTimers(now);
  if (s.type == 'D' && !p.data.empty() && (p.data[0] == 'X' || p.data[0] == 'Z')) discardFile = true;
  if (s.type == 'S') TakeInitAnswer(p);
  const uint8_t type = s.type;
  while (windowLow != nextSeq && slots[windowLow].acked) windowLow = (windowLow + 1) & 63;
  if (OutstandingCount() == 0)
    SenderAdvance(type, now);
  else
    FillWindow(now);
}

// A second, different answer to our Send-Init while the file header waits
// for its own: the first was a late reply to an earlier exchange, and the
// other side agreed to this one. The header goes again as agreed.
void Engine::State::LateSendInitAnswer(const Packet& p, uint64_t now) {
  if (p.seq != 0 || progress.phase != Phase::SendFile || slots[0].type != 'S' || p.data == initAnswer ||
      !CanBeParams(p.data) || !ConfirmedParams(p.data))
    return;
  TakeInitAnswer(p);
  windowLow = nextSeq = 1;
  SenderAdvance('S', now);
}

void Engine::State::SenderNak(const Packet& p, uint64_t now) {
  if (Outstanding(p.seq)) {
    RestartTimers(now);
    if (!slots[p.seq].acked) ResendSlot(slots[p.seq], now);
    return;
  }
  // Our Send-Init asked for again after an answer was taken: that was a
  // late reply to an earlier exchange, and the receiver wants a second copy.
  if (p.seq == 0 && progress.phase == Phase::SendFile && slots[0].type == 'S') {
    ResendSlot(slots[0], now, false);
    return;
  }
  // A NAK for the packet after the last one sent: the receiver has all
  // that went before (our ACK was lost), but not a Send-Init's parameters.
  if (p.seq == nextSeq && OutstandingCount() > 0 && slots[windowLow].type != 'S') {
    const uint8_t end = nextSeq;
    for (uint8_t seq = windowLow; seq != end && active && role == Role::Sender; seq = (seq + 1) & 63) {
      Packet ack;
      ack.seq = seq;
      ack.type = 'Y';
      SenderAck(ack, now);
    }
  }
}

void Engine::State::SenderAdvance(uint8_t lastType, uint64_t now) {
  switch (lastType) {
    case 'S': {
      progress.phase = Phase::SendFile;
      size_t used = 0;
      std::vector<uint8_t> name = EncodeText(sendName, sendQuoting, sendCapacity, used);
      if (used < sendName.size()) {
        Abort(Status::BadArgument, "Name too long for a packet", now);
        return;
      }
      QueueSlot(source == Source::File ? 'F' : 'X', name, now);
      return;
    }
    case 'F':
    case 'X':
      progress.phase = Phase::SendData;
      host.Note({Host::Event::FileStarted, nullptr, sendName});
      FillWindow(now);
      return;
    case 'D':
      FillWindow(now);
      return;
    case 'Z':
      if (sourceOpen) {
        sourceOpen = false;
        host.CloseSource();
      }
      if (!discardFile) host.Note({Host::Event::FileDone, nullptr, sendName});
      progress.phase = Phase::SendBreak;
      QueueSlot('B', {}, now);
      return;
    case 'B':
      if (inServer)
        EndTransfer();
      else if (discardFile)
        Finish(Status::Refused, "The other side stopped the file");
      else
        Finish(Status::Ok, "");
      return;
    default:
      return;
  }
}

void Engine::State::ResendSlot(Slot& slot, uint64_t now, bool lineFault) {
  if (slot.retries >= RetryLimit()) {
    Abort(Status::TooManyRetries, "Too many retries", now);
    return;
  }
  ++slot.retries;
  slot.sentAt = now;
  if (lineFault) NoteRetry();
  Release(slot.wire, now);
}

void Engine::State::SenderTimeout(uint64_t now) {
  for (uint8_t seq = windowLow; seq != nextSeq; seq = (seq + 1) & 63) {
    Slot& s = slots[seq];
    if (s.acked) continue;
    if (now < s.sentAt + TimeoutMs()) return;
    // Only the oldest goes again; the others get a fresh timer, so one lost
    // ACK does not resend the whole window.
    RestartTimers(now);
    ResendSlot(s, now);
    return;
  }
}

}  // namespace jov::kermit
