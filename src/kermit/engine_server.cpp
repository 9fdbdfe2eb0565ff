// Server commands: the server answering R, C, G and I, and the client
// sending them (an I exchange first, as C-Kermit does, then the command).

#include "kermit/engine_state.h"

namespace jov::kermit {

bool Engine::State::NewCommand(const Packet& p) const {
  return p.seq == 0 && (p.type == 'I' || p.type == 'R' || p.type == 'C' || p.type == 'G');
}

// ---- Server side ----

void Engine::State::ServerPacket(const Packet& p, uint64_t now) {
  switch (p.type) {
    case 'I': {
      if (!ConfirmedParams(p.data)) {
        Emit(p.seq, 'N', {}, 1, now, nullptr);
        return;
      }
      const InitParams sent = ReadParams(p.data);
      const std::vector<uint8_t> answer = OurParams(&sent);
      Negotiate(sent, ReadParams(answer), false);
      checkedCommands = sent.checkedCommands;
      Emit(p.seq, 'Y', answer, 1, now, nullptr);
      return;
    }
    case 'S':
      inServer = true;
      StartReceiving(p.seq, now);
      ReceiverPacket(p, now);
      return;
    case 'R':
    case 'C':
    case 'G':
      host.Note({Host::Event::ServerCommand, &p, {}});
      ServeCommand(p, now);
      return;
    case 'D':
    case 'Z':
    case 'B':
    case 'F':
    case 'A':
    case 'X':
      // The end of the last transfer sent again (our ACK was lost).
      Ack(p.seq, now);
      return;
    default:
      return;  // stale ACKs, NAKs and errors
  }
}

void Engine::State::ServeCommand(const Packet& p, uint64_t now) {
  std::string text;
  std::string reply;
  std::string error;
  if (DecodeText(p, text) != Status::Ok) {
    ReplyText(p.seq, 'E', "Bad prefixing in a command", now);
    return;
  }
  Status s = Status::Ok;
  if (p.type == 'R') {
    s = host.OpenSource(text, error);
    if (s == Status::Ok) {
      inServer = true;
      sourceOpen = true;
      sendName = text;
      StartSending(Source::File, 'S', now);
      return;
    }
  } else if (p.type == 'C') {
    s = host.HostCommand(text, reply, error);
  } else {
    const uint8_t kind = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    if (kind == 'F' || kind == 'L') {
      Ack(p.seq, now);
      Finish(Status::Ok, "");
      outcome.serverEnd = kind;
      return;
    }
    std::vector<std::string> args;
    for (size_t i = 1; i < text.size();) {
      const size_t len = UnChar(static_cast<uint8_t>(text[i]));
      if (len > 94 || i + 1 + len > text.size()) break;
      args.push_back(text.substr(i + 1, len));
      i += 1 + len;
    }
    s = host.GenericCommand(kind, args, reply, error);
  }
  if (s != Status::Ok) {
    host.Note({Host::Event::TransferFailed, nullptr, error});
    ReplyText(p.seq, 'E', error, now);
    return;
  }
  AnswerWithText(p.seq, reply, now);
}

void Engine::State::AnswerWithText(uint8_t seq, const std::string& reply, uint64_t now) {
  size_t used = 0;
  std::vector<uint8_t> encoded = EncodeText(reply, sendQuoting, sendCapacity, used);
  if (used == reply.size()) {
    Reply(seq, 'Y', encoded, now);
    return;
  }
  // Too long for the ACK: a text transfer, shown on the other side.
  inServer = true;
  replyText = reply;
  sendName.clear();
  StartSending(Source::Text, 'S', now);
}

// ---- Client side ----

void Engine::State::StartCommand(uint8_t type, std::span<const uint8_t> data, uint64_t now) {
  pendingCommand = type;
  commandData.assign(data.begin(), data.end());
  commandType = 'I';
  windowLow = nextSeq = 0;
  progress.phase = Phase::SendInit;
  QueueSlot('I', OurParams(nullptr, true), now);
}

void Engine::State::SendCommandNow(uint64_t now) {
  for (Slot& s : slots) s = Slot{};
  windowLow = nextSeq = 0;
  std::vector<uint8_t> encoded;
  const size_t used = EncodeData(commandData, sendQuoting, sendCapacity, encoded);
  if (used < commandData.size()) {
    Finish(Status::BadArgument, "Command too long for a packet");
    return;
  }
  commandType = pendingCommand;
  QueueSlot(commandType, encoded, now);
}

// The command goes with sequence number 0, as the I did. When a reply from
// an earlier exchange was taken for the answer to the I, the real answer
// comes now: the same parameters, or parameters that are no reply text.
bool Engine::State::LateInitAnswer(const Packet& p) const {
  if (initAnswer.empty() || !CanBeParams(p.data)) return false;
  std::string ignored;
  return p.data == initAnswer || DecodeText(p, ignored) != Status::Ok;
}

// An E taken for the server's refusal of our I was a late reply to an
// earlier exchange when the server's answer to the I comes after all: a
// server that named checked commands refuses the command in check 1, so it
// goes again as agreed.
bool Engine::State::TheIWasAnsweredAfterAll(const Packet& p) {
  if (checkedCommands || !initAnswer.empty() || !CanBeParams(p.data)) return false;
  const InitParams answer = ReadParams(p.data);
  if (!answer.checkedCommands || !ConfirmedParams(p.data)) return false;
  TakeInitAnswer(p);
  checkedCommands = true;
  return true;
}

void Engine::State::CommandPacket(const Packet& p, uint64_t now) {
  if (commandType == 'I') {
    if (p.seq != 0) return;
    if (p.type == 'Y') {
      if (!CanBeParams(p.data)) return;  // a late reply to an earlier command
      if (!ConfirmedParams(p.data)) {
        ResendSlot(slots[0], now, false);
        return;
      }
      // The I exchange tells the lengths and prefixes the server takes; its
      // block check only starts with a transfer, so the command and its
      // answer keep check 1 (as C-Kermit expects), unless the server named
      // checked commands too.
      TakeInitAnswer(p);
      checkedCommands = theirs.checkedCommands;
      if (!checkedCommands) {
        checkType = 1;
        wire.checkType = 1;
      }
      SendCommandNow(now);
    } else if (p.type == 'E') {
      SendCommandNow(now);  // a server without I: go on with the defaults
    } else if (p.type == 'N') {
      SenderNak(p, now);
    }
    return;
  }
  if (p.type == 'N') {
    SenderNak(p, now);
    return;
  }
  if (p.type == 'Y' && p.seq == 0 && TheIWasAnsweredAfterAll(p)) {
    SendCommandNow(now);
    return;
  }
  if (p.type == 'S') {
    // The answer comes as a transfer: the file asked for, or a text reply.
    StartReceiving(p.seq, now);
    ReceiverPacket(p, now);
    return;
  }
  if (p.type == 'Y' && p.seq == 0 && commandType != 'R') {
    if (LateInitAnswer(p)) return;
    std::string reply;
    if (DecodeText(p, reply) != Status::Ok) {
      Finish(Status::ProtocolError, "Bad prefixing in a reply");
      return;
    }
    std::string error;
    if (!reply.empty()) {
      const auto bytes = std::span(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
      if (host.OpenSink(SinkKind::Text, "", error) != Status::Ok) {
        Finish(Status::Refused, error);
        return;
      }
      sinkOpen = true;
      const Status w = host.WriteSink(bytes, error);
      sinkOpen = false;
      const Status c = host.CloseSink(w == Status::Ok, error);
      if (w != Status::Ok || c != Status::Ok) {
        Finish(Status::Refused, error);
        return;
      }
    }
    Finish(Status::Ok, "");
  }
}

}  // namespace jov::kermit
