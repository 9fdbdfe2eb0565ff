// Receiving files and text replies: S, F or X, D packets (held when they
// arrive ahead of a lost one), Z and B. Damaged and missing packets are
// NAKed, duplicates acknowledged again.

#include "kermit/engine_state.h"

namespace jov::kermit {

namespace {

// The file's size among the attributes (TAG, tochar(length), VALUE ...):
// '1' in bytes, else '!' in kilobytes; 0 when neither is there.
uint64_t AnnouncedSize(std::span<const uint8_t> a) {
  uint64_t bytes = 0;
  uint64_t kilobytes = 0;
  for (size_t i = 0; i + 1 < a.size();) {
    const uint8_t tag = a[i];
    const size_t length = a[i + 1] >= 32 ? UnChar(a[i + 1]) : 0;
    const size_t end = i + 2 + length;
    if (end > a.size()) break;  // cut short: no value to trust
    uint64_t value = 0;
    bool number = end > i + 2 && end - (i + 2) <= 18;
    for (size_t j = i + 2; number && j < end; ++j) {
      number = a[j] >= '0' && a[j] <= '9';
      value = value * 10 + (a[j] - '0');
    }
    if (number && tag == '1') bytes = value;
    if (number && tag == '!') kilobytes = value;
    i = end;
  }
  return bytes ? bytes : kilobytes <= UINT64_MAX / 1024 ? kilobytes * 1024 : 0;
}

}  // namespace

void Engine::State::StartReceiving(uint8_t firstSeq, uint64_t now) {
  role = Role::Receiver;
  windowLow = firstSeq & 63;
  for (Held& h : held) h.used = h.naked = false;
  receiveRetries = 0;
  receiveDeadline = now + TimeoutMs();
  initAck.clear();
  progress.phase = Phase::ReceiveInit;
}

void Engine::State::Ack(uint8_t seq, uint64_t now) { Reply(seq, 'Y', {}, now); }

void Engine::State::Nak(uint8_t seq, uint64_t now) { Reply(seq, 'N', {}, now); }

void Engine::State::Advance() {
  held[windowLow].used = held[windowLow].naked = false;
  windowLow = (windowLow + 1) & 63;
}

void Engine::State::ReceiverPacket(const Packet& p, uint64_t now) {
  if (inServer && NewCommand(p)) {
    EndTransfer();
    ServerPacket(p, now);
    return;
  }
  receiveDeadline = now + TimeoutMs();
  const uint8_t ahead = (p.seq - windowLow) & 63;
  const uint8_t behind = (windowLow - p.seq) & 63;
  if (p.type == 'Y' || p.type == 'N') return;  // not ours to answer
  if (ahead == 0) {
    initialWait = false;
    receiveRetries = 0;
    if (!InOrder(p, now)) return;
    while (active && role == Role::Receiver && held[windowLow].used) {
      Packet next = std::move(held[windowLow].packet);
      held[windowLow].used = false;
      deliveringHeld = true;
      const bool goOn = InOrder(next, now);
      deliveringHeld = false;
      if (!goOn) return;
    }
    return;
  }
  if (progress.phase == Phase::ReceiveData && p.type == 'D' && ahead < window) {
    if (!held[p.seq].used) {
      held[p.seq].used = true;
      held[p.seq].packet = p;
      Ack(p.seq, now);
    }
    // Ask at once for those skipped over, each once; the timer asks again.
    for (uint8_t seq = windowLow; seq != p.seq; seq = (seq + 1) & 63) {
      if (held[seq].used || held[seq].naked) continue;
      held[seq].naked = true;
      NoteRetry();
      Nak(seq, now);
    }
    return;
  }
  if (behind >= 1 && behind <= kMaxWindow + 1) {
    // Our answer was lost: answer again, a Send-Init with our parameters.
    if (p.type == 'S' && !initAck.empty() && p.seq == initAckSeq)
      Release(initAck, now);
    else
      Ack(p.seq, now);
  }
}

bool Engine::State::InOrder(const Packet& p, uint64_t now) {
  std::string error;
  switch (progress.phase) {
    case Phase::ReceiveInit: {
      if (p.type != 'S') break;
      if (!ConfirmedParams(p.data)) {
        Nak(p.seq, now);  // the sender sends it again at once
        return true;
      }
      const InitParams sent = ReadParams(p.data);
      const std::vector<uint8_t> answer = OurParams(&sent);
      Negotiate(sent, ReadParams(answer), false);
      initAckSeq = p.seq;
      Emit(p.seq, 'Y', answer, 1, now, &initAck);
      Advance();
      progress.phase = Phase::ReceiveFile;
      return true;
    }
    case Phase::ReceiveFile: {
      if (p.type == 'B') {
        Ack(p.seq, now);
        Advance();
        if (inServer)
          EndTransfer();
        else
          Finish(Status::Ok, "");
        return false;
      }
      if (p.type != 'F' && p.type != 'X') break;
      std::string name;
      if (DecodeText(p, name) != Status::Ok) {
        Abort(Status::ProtocolError, "Bad prefixing in a file header", now);
        return false;
      }
      if (host.OpenSink(p.type == 'F' ? SinkKind::File : SinkKind::Text, name, error) != Status::Ok) {
        Abort(Status::Refused, error, now);
        return false;
      }
      sinkOpen = true;
      progress.fileName = name;
      progress.fileBytes = 0;
      progress.fileSize = 0;
      host.Note({Host::Event::FileStarted, nullptr, name});
      Ack(p.seq, now);
      Advance();
      progress.phase = Phase::ReceiveData;
      return true;
    }
    case Phase::ReceiveData: {
      if (p.type == 'A') {
        // Attributes travel as they stand, without prefixes (C-Kermit's '#'
        // is the date's tag).
        progress.fileSize = AnnouncedSize(p.data);
        Ack(p.seq, now);
        Advance();
        return true;
      }
      if (p.type == 'D') {
        std::vector<uint8_t> data;
        if (DecodeData(p.data, receiveQuoting, data) != Status::Ok) {
          Abort(Status::ProtocolError, "Bad prefixing in a data packet", now);
          return false;
        }
        if (host.WriteSink(data, error) != Status::Ok) {
          Abort(Status::Refused, error, now);
          return false;
        }
        progress.fileBytes += data.size();
        if (!deliveringHeld) Ack(p.seq, now);
        Advance();
        return true;
      }
      if (p.type == 'Z') {
        const bool complete = !(p.data.size() == 1 && p.data[0] == 'D');
        sinkOpen = false;
        // The host judges the whole file here: the calculator refuses text
        // that is not one object, and the sender hears it as an E packet.
        if (host.CloseSink(complete, error) != Status::Ok) {
          Abort(Status::Refused, error, now);
          return false;
        }
        if (complete) host.Note({Host::Event::FileDone, nullptr, progress.fileName});
        Ack(p.seq, now);
        Advance();
        progress.phase = Phase::ReceiveFile;
        return true;
      }
      break;
    }
    default:
      break;
  }
  std::string message = "Unexpected packet type ";
  message.push_back(static_cast<char>(p.type));
  Abort(Status::ProtocolError, message, now);
  return false;
}

void Engine::State::ReceiverTimeout(uint64_t now) {
  receiveDeadline = now + TimeoutMs();
  if (receiveRetries >= RetryLimit()) {
    Abort(Status::TooManyRetries, "Too many retries", now);
    return;
  }
  ++receiveRetries;
  if (!initialWait) NoteRetry();
  Nak(windowLow, now);
}

}  // namespace jov::kermit
